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
    if (SkinAssets::currentSkin() != SkinAssets::SKIN_STEAMPUNK) return;
    label.setFontSize(STEAMPUNK_FONT_SIZE);
    // Styled again once the label has its beans: the stretch applies to its own scale only once.
    if (!m_unstretchedScaleX) m_unstretchedScaleX = label.scaleX();
    label.setScaleX(*m_unstretchedScaleX * STEAMPUNK_STRETCH);
}

} // namespace kivora::lumenfind
