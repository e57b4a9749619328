/*
 * Shows a book picture beside a text picture and a row of buttons, and picks what is played or
 * offered next. postConstruct chooses the pictures from the ViewData the screen was opened with.
 * The buttons work from LMFGlobals::currentPromoNum instead, a counter that outlives the screen:
 * one sends it with a purchase, one moves it on, and one starts the promotional level it points
 * at.
 */
#include "kivora/lumenfind/views/PromoEndView.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/resources/ChangeableAssets.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IRateAppController.h"
#include "kivora/lumenfind/utils/RatingGate.h"
#include "kivora/lumenfind/views/skins/PromoEndViewSkin.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/ui/Group.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/VerticalLayout.h"

namespace kivora::lumenfind {

PromoEndView::PromoEndView()
    : m_bookImg(std::make_shared<platform::Bitmap>()), m_textImage(std::make_shared<platform::Bitmap>()),
      m_row(std::make_shared<platform::Group>()), m_column(std::make_shared<platform::Group>()),
      m_buttons(std::make_shared<platform::Group>()) {
    setSkinFactory([] { return std::make_shared<PromoEndViewSkin>(); });
    m_bookImg->setName("bookImg");
    m_textImage->setName("textImage");
    // Neither picture takes the mouse, so they cannot catch presses meant for the buttons.
    for (const auto& b : {m_bookImg, m_textImage}) {
        b->setSmoothing(true);
        b->setMouseEnabled(false);
    }
    // No press sound on these three: only the frame's back button clicks.
    m_getNowButton = addButton("getNowButton", "get_now", [this] { onGetNow(); });
    m_nextPromoButton = addButton("nextPromoButton", "next_promo", [this] { onNext(); });
    m_playNowButton = addButton("playNowButton", "play_now", [this] { onPlayNow(); });
    auto buttonRow = std::make_shared<platform::HorizontalLayout>();
    buttonRow->setGap(20);
    m_buttons->setLayout(buttonRow);
    m_buttons->addChild(m_getNowButton);
    m_buttons->addChild(m_nextPromoButton);
    m_buttons->addChild(m_playNowButton);
    m_column->addChild(m_textImage);
    m_column->addChild(m_buttons);
    m_row->addChild(m_bookImg);
    m_row->addChild(m_column);
    content()->addChild(m_row);
}

PromoEndView::~PromoEndView() = default;

void PromoEndView::inject(platform::BeanContext& context) {
    BeanView::inject(context);
    levelList = context.get<ILevelList>();
    gameData = context.get<IGameData>();
    rateApp = context.get<IRateAppController>();
}

void PromoEndView::postConstruct() {
    // The layouts belong to the skin, so they are fetched from it here; with another kind of skin
    // the row and column keep the layouts they have.
    if (auto frame = std::dynamic_pointer_cast<PromoEndViewSkin>(skin())) {
        m_row->setLayout(frame->theHorizLayout());
        m_column->setLayout(frame->theVertLayout());
    }
    const auto* data = dataAs<ViewData>();
    // Without ViewData the setup stops here, before any picture is chosen.
    if (!data) return;
    m_viewState = data->state;
    // Any other state leaves the text source as it was, and an empty source is not loaded further
    // down.
    if (m_viewState == GlobalConstants::PROMO_STATE_PLAY_FULL)
        m_textImageSource = SkinAssets::TEXT_PLAY_FULL;
    else if (m_viewState == GlobalConstants::PROMO_STATE_TRY_SPECIAL)
        m_textImageSource = SkinAssets::TEXT_TRY_SPECIAL;
    m_bookScale = 1;
    // A missing number counts as 0 and so takes the default branch, as does any number outside 1
    // to 3: the game's own book, at its own scale. The scale is reset to 1 first because the
    // promotional books do not set it.
    switch (data->promoNum.value_or(0)) {
    case 1:
        m_bookImgSource = ChangeableAssets::PROMO_BOOK_ONE;
        break;
    case 2:
        m_bookImgSource = ChangeableAssets::PROMO_BOOK_TWO;
        break;
    case 3:
        m_bookImgSource = ChangeableAssets::PROMO_BOOK_THREE;
        break;
    default:
        m_bookImgSource = ChangeableAssets::BOOK;
        m_bookScale = OWN_BOOK_SCALE;
        break;
    }
    if (!m_textImageSource.empty())
        m_textImage->setBundleSource(m_textImageSource.bundle(), m_textImageSource.key());
    m_bookImg->setBundleSource(m_bookImgSource.bundle(), m_bookImgSource.key());
    m_bookImg->setScale(float(m_bookScale));
    // The flag drives both settings: leaving the button out of the layout closes its place in the
    // row, and hiding it keeps it from being drawn.
    m_getNowButton->setIncludeInLayout(m_includeGetNow);
    m_getNowButton->setVisible(m_includeGetNow);
}

void PromoEndView::onGetNow() {
    ActionData data;
    data.promoNum = LMFGlobals::currentPromoNum;
    ActionEvent e(ActionEvent::BUY_FULL_VERSION, data);
    dispatch(e);
}

void PromoEndView::onNext() {
    const int promos = levelList ? levelList->promoLevelsPerMode() : 0;
    ++LMFGlobals::currentPromoNum;
    // The counter runs from 1 to the number of promotions and wraps: with 3 of them, 2 becomes 3
    // and 3 becomes 1. Without a level list the limit is 0, so it goes to 1.
    if (LMFGlobals::currentPromoNum > promos) LMFGlobals::currentPromoNum = 1;
    startNextLevel();
}

// Asks for this same screen again, now with the counter's new promotion and the try-special text.
void PromoEndView::sendPromoEnd() {
    ViewData data;
    data.state = GlobalConstants::PROMO_STATE_TRY_SPECIAL;
    data.promoNum = LMFGlobals::currentPromoNum;
    sendView(ViewEvent::PROMO_END_VIEW, data);
}

void PromoEndView::startNextLevel() {
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    // With no current level, or after a promotional one, there is no ordinary level to follow, so
    // the next promotion is offered.
    if (!record || record->isPromo() || !levelList) {
        sendPromoEnd();
        return;
    }
    // The next level is the one whose id is one higher, in the current regular mode. Past the last
    // ordinary level the lookup gives nothing or a promotional level, and both lead to the
    // promotion screen.
    auto next = levelList->getLevelData(record->id() + 1, gameData->currentRegularMode());
    if (!next || next->isPromo()) {
        sendPromoEnd();
        return;
    }
    // The request is sent from the callback, so the level starts only when the gate runs it.
    RatingGate::pass(rateApp, [this, next] {
        ViewData data;
        data.levelData = next;
        sendView(ViewEvent::GAME_VIEW, data);
    });
}

void PromoEndView::onPlayNow() {
    if (!levelList || !gameData) return;
    // Promotional levels are numbered after the ordinary ones: with 20 levels per mode and the
    // counter at 2, level 22 is looked up. If there is none, a warning is logged and the screen
    // stays.
    auto record = levelList->getLevelData(levelList->levelsPerMode() + LMFGlobals::currentPromoNum,
                                          gameData->currentRegularMode());
    if (!record) {
        platform::Log::warning("views", "promotion end: no promotional level " +
                                            std::to_string(LMFGlobals::currentPromoNum));
        return;
    }
    ViewData data;
    data.levelData = record;
    sendView(ViewEvent::GAME_VIEW, data);
}

void PromoEndView::updateDisplayList(float width, float height) {
    ResultView::updateDisplayList(width, height);
    const float areaW = content()->width(), areaH = content()->height();
    const float w = m_row->preferredWidth(), h = m_row->preferredHeight();
    m_row->setActualSize(w, h);
    // A row larger than the area overhangs evenly: 1000 wide in an area of 800 gives x = -100.
    m_row->setPosition((areaW - w) / 2, (areaH - h) / 2);
}

} // namespace kivora::lumenfind
