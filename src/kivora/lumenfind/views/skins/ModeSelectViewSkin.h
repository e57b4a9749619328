#pragma once
// The mode-select frame: back to the main menu, the star counter and the "modeSelectLabel" title.

#include "kivora/lumenfind/views/skins/MenuFrameSkin.h"

#include <optional>

namespace kivora::lumenfind {

class ModeSelectViewSkin : public MenuFrameSkin {
public:
    static constexpr int STEAMPUNK_FONT_SIZE = 50;
    static constexpr float STEAMPUNK_STRETCH = 1.3f;

    ModeSelectViewSkin();

    void onMainMenuClick();

protected:
    void styleTitleLabel(LMFLabel& label) override;
    void onBackClick() override { onMainMenuClick(); }

private:
    // The label's own horizontal scale, before the steampunk stretch.
    std::optional<float> m_unstretchedScaleX;
};

} // namespace kivora::lumenfind
