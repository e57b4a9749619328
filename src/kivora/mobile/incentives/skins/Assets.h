#pragma once
// The rewards screen's art by name, from its own resource bundle, and its two display fonts.

#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"

#include <string>

namespace kivora::mobile::incentives {

class Assets {
public:
    static constexpr const char* BUNDLE = "incentives_assets";
    // The screen's own faces: one for titles and buttons, one for its texts.
    static constexpr const char* TITLE_FONT = "Ferngrove Title";
    static constexpr const char* TEXT_FONT = "Ferngrove Text";
    static constexpr const char* TITLE_FONT_FILE = "DejaVuSerif-Bold.ttf";
    static constexpr const char* TEXT_FONT_FILE = "DejaVuSans-Bold.ttf";

    // The picture of that name ("BackgroundImage", "PresentImage"...), remembered after the first lookup.
    static const EmbeddedAsset& getImage(const std::string& name);
    // Maps the two font families in the text library in use (safe to repeat).
    static void embedFonts();
};

} // namespace kivora::mobile::incentives
