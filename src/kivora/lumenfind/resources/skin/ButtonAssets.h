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

    // The same sheet at every call, disposable like any sheet: it lives for the whole run because only
    // buttons show it, and neither they nor their skins free a sheet when they leave the display.
    static std::shared_ptr<mobile::SpriteSheetData> getSpriteSheetData();
};

} // namespace kivora::lumenfind
