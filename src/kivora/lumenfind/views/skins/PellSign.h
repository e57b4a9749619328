#pragma once
// The maker's animated sign the menu frames show in their lower right corner: made and placed alike.

#include <memory>

namespace kivora::mobile {
class AnimatedSpriteSheet;
}

namespace kivora::lumenfind {

class PellSign {
public:
    // The playing clip; it takes no taps.
    static std::shared_ptr<kivora::mobile::AnimatedSpriteSheet> make();
    // Scaled by r and kept clear of the lower right edge of a frame of that size.
    static void place(kivora::mobile::AnimatedSpriteSheet& sign, float width, float height, float r);
};

} // namespace kivora::lumenfind
