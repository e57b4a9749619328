#pragma once
// A packaged asset named by a bundle key or an assets-folder path: the kit's "picture class" and
// "embedded file class", instantiated as a texture, a picture on the display or a text.

#include "platform/render/Texture.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Bitmap;
}

namespace kivora::mobile {

class EmbeddedAsset {
public:
    EmbeddedAsset() = default;
    // A key of a resource bundle.
    EmbeddedAsset(std::string bundle, std::string key) : m_bundle(std::move(bundle)), m_key(std::move(key)) {}
    // A path inside the assets folder ("/assets/skins/blue/x.png" or "skins/blue/x.png").
    static EmbeddedAsset atPath(std::string path) { return EmbeddedAsset({}, std::move(path)); }

    bool empty() const { return m_key.empty(); }
    const std::string& bundle() const { return m_bundle; }
    const std::string& key() const { return m_key; }
    bool operator==(const EmbeddedAsset&) const = default;

    // The file inside the assets folder, or nothing (with a log line) when it cannot be named.
    std::optional<std::filesystem::path> file() const;
    // The decoded picture, shared through the texture cache with every other holder of that file;
    // nothing (with a log line) when it is missing or broken.
    std::shared_ptr<platform::Texture> instantiateTexture() const;
    // A new picture on the display showing this asset (it loads on a later turn).
    std::shared_ptr<platform::Bitmap> instantiateBitmap() const;
    // The whole file as text (atlases), or nothing with a log line.
    std::optional<std::string> readText() const;

    std::string describe() const { return m_bundle.empty() ? m_key : m_bundle + ":" + m_key; }

private:
    std::string m_bundle;
    std::string m_key;
};

} // namespace kivora::mobile
