#pragma once
// The credits frame: back to the settings, the "creditsLabel" title.

#include "kivora/lumenfind/views/skins/MenuFrameSkin.h"

namespace kivora::lumenfind {

class CreditsViewSkin : public MenuFrameSkin {
public:
    CreditsViewSkin();
};

} // namespace kivora::lumenfind
