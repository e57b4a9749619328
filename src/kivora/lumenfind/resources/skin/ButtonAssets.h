#pragma once
// The shared button sheet every screen button draws from, made once and kept for the whole run.

#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"

#include <memory>

namespace kivora::lumenfind {

class ButtonAssets {
public:
    static constexpr const char* BUNDLE = "button_assets";
    static inline const mobile::EmbeddedAsset BUTTONS_PNG{BUNDLE, "BUTTONS_PNG"};
    static inline const mobile::EmbeddedAsset BUTTONS_XML{BUNDLE, "BUTTONS_XML"};

    // The same sheet at every call. It is made not disposable, so that no view showing it frees it.
    static std::shared_ptr<mobile::SpriteSheetData> getSpriteSheetData();
};

} // namespace kivora::lumenfind
