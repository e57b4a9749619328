#pragma once
// A picture on the display: from an asset path, a bundle key, a file or a texture in hand. Loads
// arrive on a later turn with a "complete" notice (source size) or an "ioError" notice; pictures
// of the same file are shared through the texture cache.

#include "platform/display/DisplayObject.h"
#include "platform/display/PictureEvent.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Bitmap : public DisplayObject {
public:
    Bitmap() = default;
    explicit Bitmap(std::shared_ptr<Texture> texture);

    // An asset path such as "/assets/levels/level_3/background.jpg". The picture shown so far is let go
    // at once. A path that leaves the assets folder fails (on a later turn, like any failure).
    void setSource(const std::string& assetPath);
    // The file a key of a resource bundle names.
    void setBundleSource(const std::string& bundle, const std::string& key);
    // A file anywhere (pictures the program made itself, tests).
    void setSourceFile(const std::filesystem::path& file);
    // A picture in hand: shown at once, no notice.
    void setTexture(std::shared_ptr<Texture> texture);
    // Lets the picture go (and forgets a load under way).
    void clear();

    const std::string& source() const { return m_source; }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    bool loading() const { return m_loading; }
    bool loaded() const { return m_texture != nullptr; }
    // The size of the picture (or of the source rectangle), 0 when none.
    int sourceWidth() const;
    int sourceHeight() const;

    // The part of the texture shown, in its pixels (sprite-sheet frames); nothing: all of it.
    void setSourceRect(std::optional<Rect> rect);

    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool smoothing);

    float measuredWidth() const override { return float(sourceWidth()); }
    float measuredHeight() const override { return float(sourceHeight()); }

protected:
    void draw(Renderer& renderer, const Matrix& matrix, float alpha) override;
    Rect contentBounds() const override { return {0, 0, width(), height()}; }
    Rect textureSourceRect() const;
    // Called when a picture arrives (before the notice) or is let go.
    virtual void textureChanged() {}

private:
    void startLoad(const std::optional<std::filesystem::path>& file, const std::string& why);
    void finishLoad(std::uint64_t generation, std::shared_ptr<Texture> texture, const std::string& error);

    std::string m_source;
    std::shared_ptr<Texture> m_texture;
    std::optional<Rect> m_sourceRect;
    bool m_smoothing = false;
    bool m_loading = false;
    std::uint64_t m_generation = 0;
};

} // namespace platform
