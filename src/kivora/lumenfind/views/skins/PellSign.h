#pragma once
// The maker's animated sign the menu frames show in their lower right corner: made and placed alike.

#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"

#include <memory>

namespace kivora::mobile {
class AnimatedSpriteSheet;
}

namespace kivora::lumenfind {

class PellSign {
public:
    // The playing clip; it takes no taps.
    static std::shared_ptr<kivora::mobile::AnimatedSpriteSheet> make();
    // The sheet picture its frames are cut from.
    static const kivora::mobile::EmbeddedAsset& picture();
    // Scaled by r and kept clear of the lower right edge of a frame of that size.
    static void place(kivora::mobile::AnimatedSpriteSheet& sign, float width, float height, float r);
};

} // namespace kivora::lumenfind
