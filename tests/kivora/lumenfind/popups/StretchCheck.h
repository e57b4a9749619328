#pragma once
// Whether a nine-sliced picture of the build's theme stretches cleanly: through the bands that
// stretch, its edges change no more than its middle does, so nothing its edges carry (the steampunk
// rivets) is drawn out of shape.

#include "platform/render/Geometry.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kivora::lumenfind::test {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The generated picture of a bundle entry, in ARGB pixels (none when it is missing).
inline SurfacePtr generatedPicture(const std::string& bundle, const std::string& key) {
    const std::string dir = LUMENFIND_GENERATED_ASSETS_DIR;
    std::ifstream in(dir + "/bundles/" + bundle + ".json");
    const auto entries = nlohmann::json::parse(in, nullptr, false);
    if (!entries.is_object() || !entries.contains(key)) return {nullptr, SDL_FreeSurface};
    return {platform::Texture::decodeFile(dir + "/" + entries[key].value("file", "")), SDL_FreeSurface};
}

// The places where an edge of the picture changes along a stretching band while its middle does not,
// one line each (the first few); `rows`: the band of rows stretches (the box grows taller),
// `columns`: the band of columns does.
inline std::vector<std::string> stretchFaults(SDL_Surface& picture, const platform::Rect& grid, bool rows,
                                              bool columns, int tolerance = 16) {
    auto at = [&picture](int x, int y) {
        return static_cast<const Uint32*>(picture.pixels)[y * (picture.pitch / 4) + x];
    };
    auto apart = [](Uint32 a, Uint32 b) {
        int most = 0;
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return most;
    };
    const int left = int(grid.x), top = int(grid.y), right = int(grid.right()), bottom = int(grid.bottom());
    std::vector<std::string> faults;
    // Lines across a band that stretches (from `first` to `last` along it), those outside the grid
    // (`inFrom` to `inTo` across) each compared with the middle line; `pixel(across, along)`.
    auto scan = [&](int lines, int inFrom, int inTo, int first, int last, auto pixel, const char* line,
                    const char* along) {
        const int middle = (inFrom + inTo) / 2;
        for (int a = 0; a < lines && faults.size() < 5; ++a) {
            if (a >= inFrom && a < inTo) continue;
            for (int b = first + 1; b < last; ++b)
                if (apart(pixel(a, b), pixel(a, first)) >
                    apart(pixel(middle, b), pixel(middle, first)) + tolerance) {
                    faults.push_back(std::string(line) + " " + std::to_string(a) + " changes at " + along +
                                     " " + std::to_string(b));
                    break;
                }
        }
    };
    if (rows) scan(picture.w, left, right, top, bottom, at, "column", "row");
    if (columns)
        scan(
            picture.h, top, bottom, left, right, [&at](int y, int x) { return at(x, y); }, "row", "column");
    return faults;
}

} // namespace kivora::lumenfind::test
