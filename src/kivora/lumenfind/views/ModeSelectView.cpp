/*
 * Shows three mode buttons in one centred row and turns a click into a request for the level
 * select screen. The row is built and wired in the constructor, but joins the display only when
 * the frame's content area reaches fillContent. The three click handlers all end in gotoMode,
 * which differs only by report name and mode.
 */
#include "kivora/lumenfind/views/ModeSelectView.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/views/skins/ButtonWiring.h"
#include "kivora/lumenfind/views/skins/ModeSelectViewSkin.h"
#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"
#include "platform/ui/HorizontalLayout.h"

#include <cmath>

namespace kivora::lumenfind {

namespace {
constexpr float BUTTONS_Y = 120;
} // namespace

ModeSelectView::ModeSelectView()
    : gr(std::make_shared<platform::Group>()), im(ButtonWiring::sheetButton("mode_image")),
      wm(ButtonWiring::sheetButton("mode_word")), lm(ButtonWiring::sheetButton("mode_letter")) {
    setSkinFactory([] { return std::make_shared<ModeSelectViewSkin>(); });
    auto layout = std::make_shared<platform::HorizontalLayout>();
    layout->setGap(40);
    gr->setLayout(layout);
    ButtonWiring::wireClick(m_buttonListeners, *im, *this, [this] { gotoImageMode(); });
    ButtonWiring::wireClick(m_buttonListeners, *wm, *this, [this] { gotoWordMode(); });
    ButtonWiring::wireClick(m_buttonListeners, *lm, *this, [this] { gotoLetterMode(); });
}

ModeSelectView::~ModeSelectView() = default;

void ModeSelectView::inject(platform::BeanContext& context) {
    BeanView::inject(context);
    gameData = context.get<IGameData>();
}

void ModeSelectView::fillContent(platform::Group& content) {
    // A row that already has a parent stays where it is, so a second call does not add the buttons
    // again.
    if (gr->parent()) return;
    gr->addChild(im);
    gr->addChild(wm);
    gr->addChild(lm);
    content.addChild(gr);
}

void ModeSelectView::updateDisplayList(float width, float height) {
    MenuScreenView::updateDisplayList(width, height);
    // The content area keeps design coordinates: the buttons stand centred in its width.
    gr->setActualSize(gr->preferredWidth(), gr->preferredHeight());
    // The floor keeps x on a whole unit: with 101 units left over the row starts at 50, not at
    // 50.5.
    gr->setPosition(std::floor((MenuFrameSkin::DESIGN_WIDTH - gr->preferredWidth()) / 2), BUTTONS_Y);
}

void ModeSelectView::gotoImageMode() {
    gotoMode("Image Mode", LevelConstants::MODE_IMAGE);
}
void ModeSelectView::gotoWordMode() {
    gotoMode("Word Mode", LevelConstants::MODE_WORD);
}
void ModeSelectView::gotoLetterMode() {
    gotoMode("Letter Mode", LevelConstants::MODE_LETTER);
}

// The mode is stored before the request goes out, so whoever handles the event already finds it in
// the game data. Without game data the mode still travels in the ViewData.
void ModeSelectView::gotoMode(const char* report, int mode) {
    mobile::FGEvents::click(report);
    if (gameData) gameData->setCurrentRegularMode(mode);
    ViewData data;
    data.mode = mode;
    ViewEvent e(ViewEvent::LEVEL_SELECT_VIEW, data);
    dispatch(e);
}

} // namespace kivora::lumenfind
