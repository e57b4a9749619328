#pragma once
// Packs named frames into one sheet bitmap and writes its texture atlas (SubTexture list, trimmed frames).

#include "Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

class SheetBuilder {
public:
    // trim cuts transparent margins and records the offset (frameX/frameY) and the untrimmed size.
    void add(const std::string& name, const Surface& frame, bool trim = true);
    // A frame whose pixels equal the frame just before it reuses that frame's rectangle.
    void write(const std::string& pngPath, const std::string& xmlPath, const std::string& imageName) const;

private:
    struct Frame {
        std::string name;
        Surface pixels; // trimmed
        int offsetX = 0, offsetY = 0, fullW = 0, fullH = 0;
        bool trimmed = false;
        int sameAs = -1;
    };
    std::vector<Frame> m_frames;
};

} // namespace assetgen
