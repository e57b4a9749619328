#pragma once
// The congratulations screen's frame: background, back button to the main menu and the content area.

#include "kivora/lumenfind/views/skins/ResultFrameSkin.h"

namespace kivora::lumenfind {

class CongratulationsViewSkin : public ResultFrameSkin {
public:
    CongratulationsViewSkin() { addBackButton(); }
};

} // namespace kivora::lumenfind
