/*
 * Shows the picture for a failed level with a try-again and a skip button. inject() fetches the
 * game data and selects the theme's state, which the layout reads later. The first activation
 * plays the sound and, in word mode, opens a popup. Each button then sends a view event: the same
 * level again, a later unplayed one, or the level select.
 */
#include "kivora/lumenfind/views/LevelFailedView.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/views/skins/LevelFailedViewSkin.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/ui/Group.h"
#include "platform/ui/HorizontalLayout.h"

namespace kivora::lumenfind {

LevelFailedView::LevelFailedView()
    : m_failedImage(SkinAssets::LEVEL_FAILED_IMAGE.instantiateBitmap()),
      m_buttons(std::make_shared<platform::Group>()) {
    setSkinFactory([] { return std::make_shared<LevelFailedViewSkin>(); });
    m_failedImage->setSmoothing(true);
    m_failedImage->setMouseEnabled(false);
    auto layout = std::make_shared<platform::HorizontalLayout>();
    layout->setGap(40);
    m_buttons->setLayout(layout);
    m_tryAgainButton =
        addButton("tryAgainButton", "try_again", "fx.click", SoundName::Click, [this] { onTryAgain(); });
    m_skipButton = addButton("skipButton", "skip", "fx.click", SoundName::Click, [this] { onSkip(); });
    m_buttons->addChild(m_tryAgainButton);
    m_buttons->addChild(m_skipButton);
    content()->addChild(m_failedImage);
    content()->addChild(m_buttons);
    // The themes differ only in the background and where the button row stands.
    addState(SkinAssets::SKIN_BLUE);
    addState(SkinAssets::SKIN_STEAMPUNK);
}

LevelFailedView::~LevelFailedView() = default;

void LevelFailedView::inject(platform::BeanContext& context) {
    BeanView::inject(context);
    gameData = context.get<IGameData>();
    levelList = context.get<ILevelList>();
    // The constructor has already added both theme states by now, and updateDisplayList() takes
    // the theme from this state.
    setCurrentState(SkinAssets::currentSkin());
}

void LevelFailedView::onViewActivate() {
    // Nothing covers this screen; it is activated again only on the way back from the background,
    // which must not replay the sound nor open one more popup.
    if (m_shown) return;
    m_shown = true;
    playSound("fx.level_failed", SoundName::LevelFailed);
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    if (record && record->mode() == LevelConstants::MODE_WORD) PopupRegistry::open(PopupId::TooHardPopup);
}

void LevelFailedView::onTryAgain() {
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    // Without a current level no event is sent and the player stays on this screen.
    if (!record) {
        platform::Log::warning("views", "level failed: no level to try again");
        return;
    }
    ViewData data;
    data.levelData = record;
    sendView(ViewEvent::GAME_VIEW, data);
}

// Searches upward from the failed level and never turns back to earlier ones. After level 7, if 8
// already has stars and 9 is locked, level 10 is returned. Modes other than image and word give
// null, which onSkip() answers with the level select.
std::shared_ptr<ILevelData> LevelFailedView::nextUnplayedLevel() const {
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    if (!record || !levelList) return nullptr;
    const int mode = record->mode();
    if (mode != LevelConstants::MODE_IMAGE && mode != LevelConstants::MODE_WORD) return nullptr;
    // Only story levels are candidates; a promotional level's id is past them, so nothing qualifies.
    for (int k = record->id() + 1; k <= levelList->levelsPerMode(); ++k) {
        auto d = levelList->getLevelData(k, gameData->currentRegularMode());
        // A missing entry is passed over like a played one, so a gap in the list does not end the
        // search.
        if (!d || d->starsEarnedHighest() != 0 || d->isPromo()) continue;
        // Locks are kept separately for the two modes, so the lock tested must be that of the mode
        // just played.
        const bool locked = mode == LevelConstants::MODE_IMAGE ? d->lockedImageMode() : d->lockedWordMode();
        if (!locked) return d;
    }
    return nullptr;
}

void LevelFailedView::onSkip() {
    if (auto next = nextUnplayedLevel()) {
        ViewData data;
        data.levelData = next;
        sendView(ViewEvent::GAME_VIEW, data);
        return;
    }
    // Nothing is left to skip to, so the level select opens in the current mode, or in image mode
    // when there is no game data.
    ViewData data;
    data.mode = gameData ? gameData->currentRegularMode() : LevelConstants::MODE_IMAGE;
    sendView(ViewEvent::LEVEL_SELECT_VIEW, data);
}

void LevelFailedView::updateDisplayList(float width, float height) {
    ResultView::updateDisplayList(width, height);
    const float areaW = content()->width(), areaH = content()->height();
    const float imgW = m_failedImage->measuredWidth(), imgH = m_failedImage->measuredHeight();
    m_failedImage->setSize(imgW, imgH);
    m_failedImage->setPosition((areaW - imgW) / 2, areaH * 0.12f);
    const float w = m_buttons->preferredWidth(), h = m_buttons->preferredHeight();
    m_buttons->setActualSize(w, h);
    const bool steampunk = currentState() == SkinAssets::SKIN_STEAMPUNK;
    // The fraction marks the middle of the row, hence the half height taken off. In an area 600
    // high a row of 60 starts at 438 in steampunk and at 402 in blue.
    m_buttons->setPosition((areaW - w) / 2, areaH * (steampunk ? 0.78f : 0.72f) - h / 2);
}

} // namespace kivora::lumenfind
