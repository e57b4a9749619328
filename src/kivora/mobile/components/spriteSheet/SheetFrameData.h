#pragma once
// One frame of a sprite sheet: the trimmed picture in the bitmap and the untrimmed frame around it.

#include <memory>

namespace kivora::mobile {

struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const IntRect&) const = default;
};

class SheetFrameData {
public:
    SheetFrameData() = default;
    SheetFrameData(IntRect texture, IntRect frame) : texture(texture), frame(frame) {}

    // texture: "x", "y", "width", "height"; frame: "frameX", "frameY", "frameWidth", "frameHeight".
    IntRect texture;
    IntRect frame;

    bool equals(const SheetFrameData* other) const {
        return other && other->texture == texture && other->frame == frame;
    }
};

using SheetFramePtr = std::shared_ptr<const SheetFrameData>;

} // namespace kivora::mobile
