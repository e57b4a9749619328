#pragma once
// CPU approximations of the bevel, glow and drop-shadow filters, applied in list order to a
// picture that already has room around it (filterPadding tells how much), plus the mask and
// alpha helpers that off-screen drawing needs.

#include "platform/render/Filters.h"
#include "platform/render/Mask.h"

struct SDL_Surface;

namespace platform {

// Room in pixels that a filter list needs around the source on each side.
struct FilterPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const FilterPadding&) const = default;
};

class FilterProcessor {
public:
    static FilterPadding padding(const FilterList& filters);
    static FilterPadding padding(const Filter& filter);
    // The (dx, dy) offset of a filter placed at `distance` towards `angle` degrees (y down).
    static Point offset(float distance, float angleDegrees);
    // Replaces the pixels of an ARGB8888 surface with the filtered result (same size).
    static void apply(SDL_Surface* surface, const FilterList& filters);
    // Clears what lies outside the mask; the mask is given in the surface's pixels.
    static void applyMask(SDL_Surface* surface, const Mask& mask);
    // How much of the pixel at (x, y) the mask covers, in quarters (0 to 4): applyMask keeps that
    // much of the pixel's alpha.
    static int maskCoverage(const Mask& mask, int x, int y);
    // Pixels read back from a transparent render target carry colour times alpha; this undoes it.
    static void unpremultiply(SDL_Surface* surface);
};

} // namespace platform
