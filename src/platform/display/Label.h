#pragma once
// A text on the display: one or more lines in a font family, size, colour and alignment, with
// letter spacing and a horizontal stretch, laid out through the TextMeasurer.

#include "platform/display/DisplayObject.h"
#include "platform/display/TextFormat.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class TextMeasurer;

class Label : public DisplayObject {
public:
    struct Line {
        std::string text;
        float x = 0; // in the label's space, after alignment and stretch
        float y = 0;
        float width = 0;
    };

    Label() = default;
    explicit Label(std::string text) : m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    const TextFormat& format() const { return m_format; }
    void setFormat(const TextFormat& format);
    void setFontFamily(const std::string& family);
    void setFontSize(float size);
    void setColor(std::uint32_t rgb);
    void setTextAlign(TextAlign align);
    void setLetterSpacing(float spacing);
    // Stretches the text sideways (1: as drawn by the font); the measured width grows with it.
    float horizontalScale() const { return m_horizontalScale; }
    void setHorizontalScale(float scale);
    // Multiline: "\n" (and "\r") break lines and, with an explicit width, words wrap. Single line:
    // breaks read as blanks.
    bool multiline() const { return m_multiline; }
    void setMultiline(bool multiline);

    // This label's own measurer (tests); nothing: the process-wide one.
    void setMeasurer(std::shared_ptr<TextMeasurer> measurer);

    const std::vector<Line>& lines() const;
    float measuredWidth() const override;
    float measuredHeight() const override;
    void setWidth(float width) override;

protected:
    void draw(Renderer& renderer, const Matrix& matrix, float alpha) override;
    Rect contentBounds() const override { return {0, 0, width(), height()}; }
    // The text may run past the box: a line wider than an explicit width, glyphs drawn wider than
    // measured.
    Rect drawingBounds() const override;

private:
    TextMeasurer& measurer() const;
    void changed();
    void layout() const;
    float runWidth(const std::string& text) const;
    // Breaks a paragraph into lines of at most `wrapWidth` (a word wider than that stands alone).
    void wrapParagraph(const std::string& paragraph, float wrapWidth,
                       std::vector<std::pair<std::string, float>>& lines) const;

    std::string m_text;
    TextFormat m_format;
    float m_horizontalScale = 1;
    bool m_multiline = true;
    std::shared_ptr<TextMeasurer> m_measurer;

    mutable bool m_layoutValid = false;
    mutable std::optional<float> m_layoutWidth;
    mutable bool m_rasterDirty = false;
    mutable std::vector<Line> m_lines;
    mutable float m_textWidth = 0; // widest line, stretched
    mutable float m_textHeight = 0;
    mutable float m_lineHeight = 0;

    std::shared_ptr<Texture> m_raster;
    float m_rasterScale = 0;
    float m_rasterLeft = 0; // where the picture starts: a run wider than its line reaches past the box
    bool m_rasterValid = false;
};

} // namespace platform
