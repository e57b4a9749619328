#pragma once
// Filtered pictures kept across objects: a screen made again (a level entered anew) draws the same
// pixels through the same filters, so the picture filtered the first time is handed out again. Kept
// by the unfiltered pixels themselves, so what is drawn is what filtering anew would give. Loop
// thread only.

#include "platform/render/Filters.h"
#include "platform/render/Mask.h"
#include "platform/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>

struct SDL_Surface;

namespace platform {

class FilteredPictures {
public:
    // What the kept pictures may weigh together (their CPU pixels); the least recently used go first.
    // One picture is kept when it weighs at most half of it.
    static constexpr std::size_t MAX_BYTES = std::size_t(4) << 20;

    static FilteredPictures& shared();

    // The picture of `pixels` (taken; ARGB8888, straight alpha) through `filters`, then cut to `mask`
    // (in its pixels): the kept one when the same pixels went through the same before, else made now
    // (and kept when there are filters). Nothing when the pixels are nothing.
    // `drawing`: a key of the drawing that made the pixels (see findDrawn), kept with the picture.
    std::shared_ptr<Texture> make(SDL_Surface* pixels, const FilterList& filters,
                                  const std::optional<Mask>& mask,
                                  std::optional<std::uint64_t> drawing = std::nullopt);
    // The kept picture of the drawing with this key (one that draws the same pixels whenever its
    // key is the same) at this size through the same filters and mask; nothing when none is kept.
    std::shared_ptr<Texture> findDrawn(std::uint64_t drawing, int width, int height,
                                       const FilterList& filters, const std::optional<Mask>& mask);

    std::size_t keptCount() const { return m_entries.size(); }
    std::size_t keptBytes() const { return m_bytes; }
    void clear();

private:
    struct Entry {
        std::uint64_t hash = 0;
        int width = 0, height = 0;
        FilterList filters;
        std::optional<Mask> mask;
        std::shared_ptr<Texture> picture;
        std::optional<std::uint64_t> drawing; // the last drawing key that made these pixels
    };
    // The kept entry `sameAs` picks, made the most recently used; nothing when none is kept.
    Entry* kept(const std::function<bool(const Entry&)>& sameAs);
    std::list<Entry> m_entries; // the most recently used first
    std::size_t m_bytes = 0;
};

} // namespace platform
