#pragma once
// The one cache of pictures by key (a resolved file path): holders share one texture, which is
// freed when its last holder lets go; the cache itself never keeps a picture alive.
//
// Process-wide on purpose: the bitmaps that share a picture are display objects, not beans, and
// one file decoded once serves every holder. Since it holds only weak entries, an application that
// ends leaves nothing alive in it, and the next one starts with whatever pictures are still held.

#include "platform/render/Texture.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class TextureCache {
public:
    static TextureCache& shared();

    // The live picture under a key, or nothing.
    std::shared_ptr<Texture> find(const std::string& key);
    // Stores a picture under a key unless a live one is there already; answers the one to use.
    std::shared_ptr<Texture> insert(const std::string& key, const std::shared_ptr<Texture>& texture);
    // Live entries (dropping the ones whose pictures are gone).
    std::size_t liveCount();
    std::size_t liveBytes();
    // The keys whose pictures are alive (benchmarks list the files a screen holds).
    std::vector<std::string> liveKeys();
    void clear() { m_entries.clear(); }

private:
    void prune();
    std::unordered_map<std::string, std::weak_ptr<Texture>> m_entries;
};

} // namespace platform
