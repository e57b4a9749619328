#pragma once
// The game's run-time text (scores, times, counts, level labels): white "Label Default" at size 46,
// centred, with the theme's text filters sized to the text and the scaler's ratio.

#include "platform/inject/Bean.h"
#include "platform/ui/UIComponent.h"

#include <memory>
#include <string>

namespace platform {
class Label;
}

namespace kivora::lumenfind {

class IScaler;

class LMFLabel : public platform::UIComponent, public platform::Bean {
public:
    // A label without a font family of its own is set in its theme's face (LabelAssets::fontFamily):
    // this one in blue, the serif face in steampunk.
    static constexpr const char* DEFAULT_FONT_FAMILY = "Label Default";
    static constexpr std::uint32_t DEFAULT_COLOR = 0xFFFFFF;
    static constexpr int DEFAULT_FONT_SIZE = 46;
    static constexpr const char* DEFAULT_TEXT_ALIGN = "center";

    LMFLabel();
    ~LMFLabel() override;

    const std::string& text() const;
    void setText(const std::string& text);
    // Rounded to the nearest whole number, halves upwards (2.5 -> "3", -2.5 -> "-2").
    void setValue(double value);
    static std::string formatValue(double value);

    // Sets the style "fontSize".
    void setFontSize(int size);
    // The font size in force (style or default).
    int fontSize() const;
    // Sets the font size `largest`, or the smaller one at which the text fits `room` wide.
    void fitFontSize(int largest, float room);

    // Takes the scaler by type; the filters follow its ratio from then on.
    void inject(platform::BeanContext& context) override;
    void setScaler(std::shared_ptr<IScaler> scaler);
    const std::shared_ptr<IScaler>& scaler() const { return m_scaler; }

    // The text object drawn (tests measure it).
    const std::shared_ptr<platform::Label>& textDisplay() const { return m_label; }

protected:
    // The filter list this kind of label binds (the default list; single big words take the word list).
    virtual platform::FilterList makeFilters(double scale, int fontSize) const;

    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(float width, float height) override;
    void styleChanged(const std::string& name) override;

private:
    void applyFormat();
    void bindFilters();

    std::shared_ptr<platform::Label> m_label;
    std::shared_ptr<IScaler> m_scaler;
    platform::Connection m_ratioListener;
};

} // namespace kivora::lumenfind
