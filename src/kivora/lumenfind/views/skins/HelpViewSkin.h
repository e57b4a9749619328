#pragma once
// The help frame: back to a new main menu, the "instructionsLabel" title.

#include "kivora/lumenfind/views/skins/MenuFrameSkin.h"

namespace kivora::lumenfind {

class HelpViewSkin : public MenuFrameSkin {
public:
    HelpViewSkin();
};

} // namespace kivora::lumenfind
