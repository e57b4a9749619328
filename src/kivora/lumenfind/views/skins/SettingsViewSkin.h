#pragma once
// The settings frame: back to the screen below, the star counter, no title.

#include "kivora/lumenfind/views/skins/MenuFrameSkin.h"

namespace kivora::lumenfind {

class SettingsViewSkin : public MenuFrameSkin {
public:
    SettingsViewSkin();
};

} // namespace kivora::lumenfind
