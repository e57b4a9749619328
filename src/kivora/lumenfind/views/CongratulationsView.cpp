/*
 * Builds the congratulations screen and decides where its next button leads. The beans are filled
 * in by inject() and are null until then, so onNextClick() tests them before use. It takes the
 * first route that fits: the promo end after a promo level, the next regular level, the promo end
 * when the mode has promo levels, and last the main menu. The next level and the main menu go
 * through RatingGate, the promo end does not.
 */
#include "kivora/lumenfind/views/CongratulationsView.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IRateAppController.h"
#include "kivora/lumenfind/utils/RatingGate.h"
#include "kivora/lumenfind/views/skins/CongratulationsViewSkin.h"
#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"
#include "platform/ui/HorizontalLayout.h"

namespace kivora::lumenfind {

CongratulationsView::CongratulationsView()
    : m_label(SkinAssets::CONGRATULATIONS_LABEL_FULL.instantiateBitmap()),
      m_buttons(std::make_shared<platform::Group>()) {
    setSkinFactory([] { return std::make_shared<CongratulationsViewSkin>(); });
    m_label->setSmoothing(true);
    m_label->setMouseEnabled(false);
    auto layout = std::make_shared<platform::HorizontalLayout>();
    layout->setGap(30);
    m_buttons->setLayout(layout);
    m_buttons->addChild(addButton("more_games_button", "more_games_big", [this] { onMoreGamesClick(); }));
    m_buttons->addChild(addButton("next_button", "next", [this] { onNextClick(); }));
    content()->addChild(m_label);
    content()->addChild(m_buttons);
}

CongratulationsView::~CongratulationsView() = default;

void CongratulationsView::inject(platform::BeanContext& context) {
    BeanView::inject(context);
    gameData = context.get<IGameData>();
    levelList = context.get<ILevelList>();
    rateApp = context.get<IRateAppController>();
}

void CongratulationsView::onMoreGamesClick() {
    kivora::mobile::FGEvents::click("More Games");
    ActionData data;
    // shared_from_this() needs a shared_ptr that already owns the view, so this handler must not
    // be called from the constructor.
    data.parent = shared_from_this();
    ActionEvent e(ActionEvent::GET_MORE_GAMES, data);
    dispatch(e);
}

void CongratulationsView::sendPromoEnd() {
    ViewData data;
    data.state = GlobalConstants::PROMO_STATE_TRY_SPECIAL;
    data.promoNum = LMFGlobals::currentPromoNum;
    sendView(ViewEvent::PROMO_END_VIEW, data);
}

void CongratulationsView::onNextClick() {
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    if (record && record->isPromo()) {
        sendPromoEnd();
        return;
    }
    // The next level is the one whose id is one higher in the current regular mode: after id 7 it
    // asks for 8. A non-null record implies that gameData is set, so gameData needs no second test
    // here. With no record or no list, next is null and the choices below decide.
    auto next = record && levelList
                    ? levelList->getLevelData(record->id() + 1, gameData->currentRegularMode())
                    : nullptr;
    if (next && !next->isPromo()) {
        RatingGate::pass(rateApp, [this, next] {
            ViewData data;
            data.levelData = next;
            sendView(ViewEvent::GAME_VIEW, data);
        });
        // This returns even when the gate held the request back for the popup; falling through
        // would send the player to the promo end or the menu instead. Another press of the button
        // makes the whole choice again.
        return;
    }
    if (levelList && levelList->promoLevelsPerMode() > 0) {
        sendPromoEnd();
        return;
    }
    RatingGate::pass(rateApp, [this] { sendView(ViewEvent::MAIN_MENU_VIEW); });
}

void CongratulationsView::updateDisplayList(float width, float height) {
    ResultView::updateDisplayList(width, height);
    const float areaW = content()->width(), areaH = content()->height();
    const float lw = m_label->measuredWidth(), lh = m_label->measuredHeight();
    m_label->setSize(lw, lh);
    // The label is placed by its top edge, the button row by its middle. In an area 800 high the
    // label starts at 120, and a row 100 high starts at 550, centred on 600.
    m_label->setPosition((areaW - lw) / 2, areaH * 0.15f);
    const float bw = m_buttons->preferredWidth(), bh = m_buttons->preferredHeight();
    m_buttons->setActualSize(bw, bh);
    m_buttons->setPosition((areaW - bw) / 2, areaH * 0.75f - bh / 2);
}

} // namespace kivora::lumenfind
