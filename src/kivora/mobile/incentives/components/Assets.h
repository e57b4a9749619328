#pragma once
// The rewards screen's art by name, from its own resource bundle.

#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"

#include <string>

namespace kivora::mobile::incentives {

class Assets {
public:
    static constexpr const char* BUNDLE = "incentives_assets";
    static EmbeddedAsset getImage(const std::string& name) { return EmbeddedAsset(BUNDLE, name); }
};

} // namespace kivora::mobile::incentives
