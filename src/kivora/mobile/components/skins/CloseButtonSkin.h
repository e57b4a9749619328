#pragma once
// The kit's close-button skin: the ButtonClose_up and ButtonClose_down pictures.

#include "kivora/mobile/components/skins/ImageButtonSkin.h"

namespace kivora::mobile {

class CloseButtonSkin : public ImageButtonSkin {
public:
    static constexpr const char* BUNDLE = "kit_assets";
    static inline const EmbeddedAsset ButtonClose_up{BUNDLE, "ButtonClose_up"};
    static inline const EmbeddedAsset ButtonClose_down{BUNDLE, "ButtonClose_down"};

    CloseButtonSkin() {
        upBorderSkin = ButtonClose_up;
        downBorderSkin = ButtonClose_down;
    }
};

} // namespace kivora::mobile
