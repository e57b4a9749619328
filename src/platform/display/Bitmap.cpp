/*
 * Shows a texture that is handed over directly or arrives later from a file. The source setters
 * resolve their argument to a path and pass it to startLoad, which lets the old picture go and has
 * finishLoad called with the result. A generation number shared by startLoad, setTexture and
 * finishLoad ties each result to its request, so only the newest one takes effect.
 */
#include "platform/display/Bitmap.h"

#include "platform/display/PictureLoader.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureCache.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/timing/Clock.h"

namespace platform {

Bitmap::Bitmap(std::shared_ptr<Texture> texture) : m_texture(std::move(texture)) {}

void Bitmap::setSource(const std::string& assetPath) {
    m_source = assetPath;
    startLoad(Files::assetPath(assetPath), "not a picture in the assets folder: " + assetPath);
}

void Bitmap::setBundleSource(const std::string& bundle, const std::string& key) {
    m_source = bundle + ":" + key;
    startLoad(ResourceBundles::getFilePath(bundle, key), "no picture under " + m_source);
}

void Bitmap::setSourceFile(const std::filesystem::path& file) {
    m_source = file.string();
    // The reason is used only when there is no path, which cannot happen here.
    startLoad(file, "");
}

void Bitmap::setTexture(std::shared_ptr<Texture> texture) {
    // Raised before the equality check, so that even setting the same texture again makes a load
    // under way stale.
    ++m_generation;
    m_loading = false;
    if (texture == m_texture) return;
    m_texture = std::move(texture);
    invalidateContent();
    textureChanged();
}

void Bitmap::clear() {
    m_source.clear();
    setTexture(nullptr);
}

void Bitmap::startLoad(const std::optional<std::filesystem::path>& file, const std::string& why) {
    const std::uint64_t generation = ++m_generation;
    m_loading = true;
    if (m_texture) {
        m_texture.reset();
        invalidateContent();
        textureChanged();
    }
    // A pending load does not keep the bitmap alive; if it is gone by then, the result is dropped.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    auto deliver = [weak, generation](std::shared_ptr<Texture> tex, const std::string& error) {
        auto self = std::static_pointer_cast<Bitmap>(weak.lock());
        if (self) self->finishLoad(generation, std::move(tex), error);
    };
    if (!file) {
        Log::warning("display", why);
        Clock::current().callLater([deliver, why] { deliver(nullptr, why); });
        return;
    }
    // Normalized so that "a/./b.png" and "a/b.png" share one cache entry.
    const std::string key = file->lexically_normal().string();
    if (auto cached = TextureCache::shared().find(key)) {
        // Shared at once, but still announced on a later turn like any load.
        Clock::current().callLater([deliver, cached] { deliver(cached, {}); });
        return;
    }
    // Holders asking for one file while it loads share its one decoding.
    PictureLoader::current().request(*file, deliver);
}

void Bitmap::finishLoad(std::uint64_t generation, std::shared_ptr<Texture> texture,
                        const std::string& error) {
    // With A requested as 1 and then B as 2, A's result arrives carrying 1 and is dropped without
    // a notice, while m_loading stays true for B.
    if (generation != m_generation) return; // another source was set meanwhile
    m_loading = false;
    if (!texture) {
        PictureEvent failed(PictureEvent::FAILED, m_source, 0, 0,
                            error.empty() ? "cannot load picture" : error);
        dispatchEvent(failed);
        return;
    }
    // The picture and the loading flag are settled before the notice goes out, so listeners see
    // the finished state and may set another source.
    m_texture = std::move(texture);
    invalidateContent();
    textureChanged();
    PictureEvent ready(PictureEvent::READY, m_source, m_texture->width(), m_texture->height());
    dispatchEvent(ready);
}

int Bitmap::sourceWidth() const {
    // The rectangle decides the size even before a picture is there, and its fraction is cut off:
    // 10.7 gives 10.
    if (m_sourceRect) return int(m_sourceRect->width);
    return m_texture ? m_texture->width() : 0;
}

int Bitmap::sourceHeight() const {
    if (m_sourceRect) return int(m_sourceRect->height);
    return m_texture ? m_texture->height() : 0;
}

void Bitmap::setSourceRect(std::optional<Rect> rect) {
    if (rect == m_sourceRect) return;
    // The rectangle outlives the picture: neither a new source nor clear() resets it.
    m_sourceRect = rect;
    invalidateContent();
}

void Bitmap::setSmoothing(bool smoothing) {
    if (smoothing == m_smoothing) return;
    m_smoothing = smoothing;
    invalidateContent();
}

Rect Bitmap::textureSourceRect() const {
    if (m_sourceRect) return *m_sourceRect;
    if (!m_texture) return {};
    return {0, 0, float(m_texture->width()), float(m_texture->height())};
}

void Bitmap::draw(Renderer& renderer, const Matrix& matrix, float alpha) {
    if (!m_texture) return;
    // The source part is stretched to the object's size: a frame 64 wide with an explicit width of
    // 128 is drawn at double width.
    renderer.drawTexture(*m_texture, textureSourceRect(), {0, 0, width(), height()}, matrix, alpha,
                         m_smoothing);
}

} // namespace platform
