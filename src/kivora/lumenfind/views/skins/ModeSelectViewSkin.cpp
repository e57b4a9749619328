#include "kivora/lumenfind/views/skins/ModeSelectViewSkin.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"

namespace kivora::lumenfind {

ModeSelectViewSkin::ModeSelectViewSkin()
    : MenuFrameSkin({ViewEvent::MAIN_MENU_VIEW, "modeSelectLabel", "Select Mode", "modeSelectTitle", true}) {}

void ModeSelectViewSkin::onMainMenuClick() {
    ViewEvent e(ViewEvent::MAIN_MENU_VIEW);
    dispatch(e);
}

void ModeSelectViewSkin::styleTitleLabel(LMFLabel& label) {
    MenuFrameSkin::styleTitleLabel(label);
    // The letters keep their own shape: a sideways stretch made for a narrow display face would only
    // distort the serif face and push the words against the plate's ends.
    if (SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK) label.setFontSize(STEAMPUNK_FONT_SIZE);
}

} // namespace kivora::lumenfind
