/*
 * Resolves an asset name to a path, and from there to a texture or a text. file() chooses between
 * the assets folder and a resource bundle, and both loaders go through it; instantiateBitmap()
 * instead hands the name to the display picture. A failed load is logged and comes back as an
 * empty result, so callers must test for it.
 */
#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"

#include "platform/display/Bitmap.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/TextureCache.h"
#include "platform/resources/ResourceBundles.h"

namespace kivora::mobile {

std::optional<std::filesystem::path> EmbeddedAsset::file() const {
    // An empty key names no asset, so neither lookup is asked.
    if (m_key.empty()) return std::nullopt;
    if (m_bundle.empty()) return platform::Files::assetPath(m_key);
    return platform::ResourceBundles::getFilePath(m_bundle, m_key);
}

std::shared_ptr<platform::Texture> EmbeddedAsset::instantiateTexture() const {
    auto path = file();
    if (!path) {
        platform::Log::warning("assets", "no picture under " + describe());
        return nullptr;
    }
    // The same key as the display's pictures use, so that a sheet and a picture of one file share it.
    const std::string cacheKey = path->lexically_normal().string();
    auto& cache = platform::TextureCache::shared();
    // A hit spares reading and decoding the file again.
    if (auto cached = cache.find(cacheKey)) return cached;
    std::string error;
    auto texture = platform::Texture::loadFile(*path, &error);
    if (!texture) {
        platform::Log::warning("assets", "cannot load picture " + describe() + ": " + error);
        return nullptr;
    }
    // Failures have returned before this point and put nothing in the cache, so a later call tries
    // the file again.
    return cache.insert(cacheKey, texture);
}

std::shared_ptr<platform::Bitmap> EmbeddedAsset::instantiateBitmap() const {
    auto bitmap = std::make_shared<platform::Bitmap>();
    // An empty asset still gives a bitmap, one without a source, and not null.
    if (m_key.empty()) return bitmap;
    if (m_bundle.empty())
        bitmap->setSource(m_key);
    else
        bitmap->setBundleSource(m_bundle, m_key);
    return bitmap;
}

std::optional<std::string> EmbeddedAsset::readText() const {
    auto path = file();
    std::optional<std::string> text;
    if (path) text = platform::Files::readFile(*path);
    // A name without a path and a file that cannot be read both end in this one warning.
    if (!text) platform::Log::warning("assets", "cannot read " + describe());
    return text;
}

} // namespace kivora::mobile
