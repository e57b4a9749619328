/*
 * Filters pictures on the CPU and keeps the results in a list ordered by last use, so that equal
 * input gets the same texture back. A caller can ask findDrawn() first, with a key and before any
 * pixels exist; on a miss it draws and calls make(), which looks again by pixel hash and filters
 * only when that misses too. Both lookups go through kept(), which moves a hit to the front, so
 * eviction takes from the back.
 */
#include "platform/render/FilteredPictures.h"

#include "platform/render/FilterProcessor.h"
#include "platform/render/Hash.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// FNV-1a over the rows, eight bytes at a time (the padding at the end of a row is left out).
std::uint64_t hashPixels(const SDL_Surface* s) {
    Fnv1a h;
    const std::size_t rowBytes = std::size_t(s->w) * 4;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            static_cast<const unsigned char*>(s->pixels) + std::size_t(y) * std::size_t(s->pitch);
        std::size_t i = 0;
        // memcpy reads the word without asking for alignment. A row of 5 pixels has 20 bytes: two
        // words, then four single bytes.
        for (; i + 8 <= rowBytes; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + i, 8);
            h.word(word);
        }
        for (; i < rowBytes; ++i)
            h.byte(row[i]);
    }
    return h.value;
}

} // namespace

FilteredPictures& FilteredPictures::shared() {
    static FilteredPictures kept;
    return kept;
}

FilteredPictures::Entry* FilteredPictures::kept(const std::function<bool(const Entry&)>& sameAs) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), sameAs);
    if (it == m_entries.end()) return nullptr;
    // Splicing relinks the node without copying the entry. The returned pointer holds until that
    // entry is evicted or cleared.
    m_entries.splice(m_entries.begin(), m_entries, it);
    return &m_entries.front();
}

std::shared_ptr<Texture> FilteredPictures::findDrawn(std::uint64_t drawing, int width, int height,
                                                     const FilterList& filters,
                                                     const std::optional<Mask>& mask) {
    const Entry* found = kept([&](const Entry& e) {
        // An entry kept without a drawing key matches no key, because an empty optional is unequal
        // to every value.
        return e.drawing == drawing && e.width == width && e.height == height && e.filters == filters &&
               e.mask == mask;
    });
    return found ? found->picture : nullptr;
}

std::shared_ptr<Texture> FilteredPictures::make(SDL_Surface* pixels, const FilterList& filters,
                                                const std::optional<Mask>& mask,
                                                std::optional<std::uint64_t> drawing) {
    if (!pixels) return nullptr;
    const std::size_t bytes = std::size_t(pixels->w) * std::size_t(pixels->h) * 4;
    // A mask alone is cheap and its pictures (a lens that moves) seldom come again. A picture as
    // large as a screen-wide panel (about 2 MB) is the costliest one to filter again.
    const bool keep = !filters.empty() && bytes <= MAX_BYTES / 2;
    std::uint64_t hash = 0;
    if (keep) {
        // The hash has to be taken before the filters run, because they overwrite these pixels in
        // place.
        hash = hashPixels(pixels);
        if (Entry* found = kept([&](const Entry& e) {
                return e.hash == hash && e.width == pixels->w && e.height == pixels->h &&
                       e.filters == filters && e.mask == mask;
            })) {
            // The surface belongs to this call, and a hit has no further use for it.
            SDL_FreeSurface(pixels);
            // The newer key replaces the older one. A lookup by the old key then misses, but
            // make() still finds the entry by its pixels.
            if (drawing) found->drawing = drawing;
            return found->picture;
        }
    }
    FilterProcessor::apply(pixels, filters);
    if (mask) FilterProcessor::applyMask(pixels, *mask);
    auto picture = Texture::fromSurface(pixels);
    if (!keep || !picture) return picture;
    m_entries.push_front(Entry{hash, picture->width(), picture->height(), filters, mask, picture, drawing});
    m_bytes += picture->byteSize();
    // Eviction drops only the list's share of a picture; a caller that holds the pointer keeps its
    // texture. The size is subtracted before the pop, while the entry still exists.
    while (m_bytes > MAX_BYTES && !m_entries.empty()) {
        m_bytes -= m_entries.back().picture->byteSize();
        m_entries.pop_back();
    }
    return picture;
}

void FilteredPictures::clear() {
    m_entries.clear();
    m_bytes = 0;
}

} // namespace platform
