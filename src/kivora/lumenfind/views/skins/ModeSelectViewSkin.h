#pragma once
// The mode-select frame: back to the main menu, the star counter and the "modeSelectLabel" title.

#include "kivora/lumenfind/views/skins/MenuFrameSkin.h"

namespace kivora::lumenfind {

class ModeSelectViewSkin : public MenuFrameSkin {
public:
    static constexpr int STEAMPUNK_FONT_SIZE = 50;

    ModeSelectViewSkin();

    void onMainMenuClick();

protected:
    void styleTitleLabel(LMFLabel& label) override;
    void onBackClick() override { onMainMenuClick(); }
};

} // namespace kivora::lumenfind
