/*
 * Maps keys to weak references, so a lookup yields a picture only while someone else holds it.
 * Dead entries go when find() meets one, or in the sweep behind the live listings and a grown
 * insert().
 */
#include "platform/render/TextureCache.h"

namespace platform {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::find(const std::string& key) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return nullptr;
    auto tex = it->second.lock();
    if (!tex) m_entries.erase(it);
    return tex;
}

std::shared_ptr<Texture> TextureCache::insert(const std::string& key,
                                              const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    if (auto existing = find(key)) return existing;
    // The size counts dead entries too: with 65 stored, the next new key sweeps first. This is no
    // cap, since live entries stay.
    if (m_entries.size() > 64) prune();
    m_entries[key] = texture;
    return texture;
}

void TextureCache::prune() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.expired())
            it = m_entries.erase(it);
        else
            ++it;
    }
}

std::size_t TextureCache::liveCount() {
    prune();
    return m_entries.size();
}

std::vector<std::string> TextureCache::liveKeys() {
    prune();
    std::vector<std::string> keys;
    for (auto& [key, weak] : m_entries)
        keys.push_back(key);
    return keys;
}

std::size_t TextureCache::liveBytes() {
    std::size_t total = 0;
    // Goes by dimensions, so a 100 by 50 picture adds 20000 bytes even after releasePixels(); dead
    // entries are skipped, not erased.
    for (auto& [key, weak] : m_entries)
        if (auto t = weak.lock()) total += t->byteSize();
    return total;
}

} // namespace platform
