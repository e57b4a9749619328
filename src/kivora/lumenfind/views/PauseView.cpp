/*
 * Builds a centred row of four buttons and turns their releases into requests on the bus. Resume
 * is the one path that touches the level: it resumes it and then pops the screen, and the back key
 * takes the same path unless a popup is open. On activation the screen reports itself and, outside
 * letter mode, switches from the narration to the theme.
 */
#include "kivora/lumenfind/views/PauseView.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/views/skins/PauseViewSkin.h"
#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/PopupManager.h"

namespace kivora::lumenfind {

namespace {
constexpr const char* CLICK_ID = "fx.click";
constexpr SoundName CLICK_SOUND = SoundName::Click;
} // namespace

PauseView::PauseView() : m_buttons(std::make_shared<platform::Group>()) {
    setSkinFactory([] { return std::make_shared<PauseViewSkin>(); });
    auto layout = std::make_shared<platform::HorizontalLayout>();
    layout->setGap(30);
    layout->setVerticalAlign(platform::VerticalAlign::Middle);
    m_buttons->setLayout(layout);
    // The layout places the buttons in the order they are added here.
    m_buttons->addChild(
        addButton("resume_button", "resume", CLICK_ID, CLICK_SOUND, [this] { onResumeClick(); }));
    m_buttons->addChild(
        addButton("levels_button", "levels", CLICK_ID, CLICK_SOUND, [this] { onLevelsClick(); }));
    m_buttons->addChild(
        addButton("settings_button", "settings_big", CLICK_ID, CLICK_SOUND, [this] { onSettingsClick(); }));
    m_buttons->addChild(addButton("more_games_button", "more_games_big", CLICK_ID, CLICK_SOUND,
                                  [this] { onMoreGamesClick(); }));
    content()->addChild(m_buttons);
}

PauseView::~PauseView() = default;

void PauseView::inject(platform::BeanContext& context) {
    BeanView::inject(context);
    gameData = context.get<IGameData>();
    popupLayer = context.get<platform::PopupManager>();
}

bool PauseView::backKeyPressed() {
    // The popup layer is held weakly, so it is locked for the check; if it is gone or has no
    // popups, the key resumes. Both paths answer true, so the key goes no further.
    if (auto layer = popupLayer.lock(); layer && !layer->popups().empty()) return true;
    onResumeClick();
    return true;
}

void PauseView::onViewActivate() {
    // Without game data or a current level the view is still reported, with an empty level name,
    // and the sounds are left alone.
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    kivora::mobile::FGEvents::view("Pause View", {{"level", record ? record->levelName() : std::string()}});
    // Letter mode has no narration: both sounds stay as they are.
    if (record && record->mode() != LevelConstants::MODE_LETTER) {
        sendSound(SoundEvent::EVENT_PAUSE, "narration.game_narration");
        sendSound(SoundEvent::EVENT_UNPAUSE, "fx.theme");
    }
}

void PauseView::onResumeClick() {
    // The level is resumed before the pop is requested; with no current level the screen is popped
    // all the same.
    if (auto level = gameData ? gameData->currentLevel() : nullptr) level->resume();
    sendView(ViewEvent::POP_VIEW);
}

void PauseView::onLevelsClick() {
    ViewData data;
    // Level select needs a mode to show, so image mode stands in when there is no game data.
    data.mode = gameData ? gameData->currentRegularMode() : LevelConstants::MODE_IMAGE;
    sendView(ViewEvent::LEVEL_SELECT_VIEW, data);
}

void PauseView::onSettingsClick() {
    sendView(ViewEvent::SETTINGS_VIEW);
}

void PauseView::onMoreGamesClick() {
    kivora::mobile::FGEvents::click("More Games");
    ActionData data;
    // The list opens over the screen named here. shared_from_this needs a shared_ptr that already
    // owns the screen, so this must not run from the constructor.
    data.parent = shared_from_this();
    ActionEvent e(ActionEvent::GET_MORE_GAMES, data);
    dispatch(e);
}

namespace {
constexpr float SIDE_MARGIN = 40;
}

void PauseView::updateDisplayList(float width, float height) {
    ResultView::updateDisplayList(width, height);
    const auto& area = content();
    const float w = m_buttons->preferredWidth(), h = m_buttons->preferredHeight();
    m_buttons->setActualSize(w, h);
    // The row is shrunk to fit a narrow display, with a margin left at both edges.
    const float room = area->width() - 2 * SIDE_MARGIN;
    // In an area 500 wide the room is 420, so a row of 600 is scaled by 0.7 and starts at x = 40,
    // right on the margin. A row that fits, or an area with no room at all, keeps scale 1.
    const float fit = w > room && w > 0 && room > 0 ? room / w : 1.0f;
    m_buttons->setScale(fit);
    m_buttons->setPosition((area->width() - w * fit) / 2, (area->height() - h * fit) / 2);
}

} // namespace kivora::lumenfind
