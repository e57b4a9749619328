/*
 * Builds the play screen's left panel and keeps it in step with the level being played. Taps on
 * the buttons are passed to the current level, which decides whether a power-up is used; its
 * LevelEvent notices then come back through the handlers added in postConstruct and change the
 * buttons, timer, score and objects panel. Because notices can be missed while the panel is off
 * the stage, joinedStage reads the running power-ups from the level again. The object locator
 * takes two steps, first choosing an object in the panel and then pointing at it, and the level's
 * locatedObjectId tells them apart.
 */
#include "kivora/lumenfind/components/gameView/LeftControlBox.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/components/HiddenObjectPreview.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/gameView/HiddenObjectsGroup.h"
#include "kivora/lumenfind/components/gameView/PowerupButton.h"
#include "kivora/lumenfind/components/gameView/ScoreBox.h"
#include "kivora/lumenfind/components/gameView/TimerBox.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/VerticalLayout.h"

#include <algorithm>

namespace kivora::lumenfind {

namespace {
constexpr float TITLE_WIDTH = 300;
constexpr int TITLE_FONT_SIZE = 38;
constexpr float TITLE_Y = 8;
constexpr float STRIP_HEIGHT = 1200;
// The power-up column right of the objects panel.
constexpr float POWERUPS_X = 362;
// The locator's instruction below the pause and hint buttons, clear of the title, the boxes and the
// objects it points at; a tap on it cancels.
constexpr float LOCATE_DIALOG_X = 20;
constexpr float LOCATE_DIALOG_Y = 930;
constexpr float LOCATE_DIALOG_WIDTH = 320, LOCATE_DIALOG_HEIGHT = 120; // its picture's size
// Widens the tap area around the instruction on each side: 320 by 120 becomes 340 by 140, with its
// corner at 10, 920.
constexpr float LOCATE_TAP_MARGIN = 10;

// The frame name is a stem: "pause" gives "pause_up" and "pause_down", and both must exist in the
// button sprite sheet.
std::shared_ptr<kivora::mobile::SpriteSheetButton> makeButton(const std::string& name,
                                                              const std::string& frame) {
    auto button = std::make_shared<kivora::mobile::SpriteSheetButton>();
    button->setName(name);
    button->setData(ButtonAssets::getSpriteSheetData());
    button->setStyle("frameUp", frame + "_up");
    button->setStyle("frameDown", frame + "_down");
    return button;
}
} // namespace

// Both states are added before createChildren selects the one for the current skin.
LeftControlBox::LeftControlBox() {
    addState(SkinAssets::SKIN_BLUE);
    addState(SkinAssets::SKIN_STEAMPUNK);
}

LeftControlBox::~LeftControlBox() = default;

void LeftControlBox::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_gameData = context.get<IGameData>();
    m_powerupData = context.get<PowerupData>();
    m_scaler = context.get<IScaler>();
}

// The order of addChild is the drawing order: the strip lies under everything, and the locator's
// tap area comes last so that it lies over its instruction. Texts and power-up counts are not
// filled in here but in postConstruct, showRecord and updateValues.
void LeftControlBox::createChildren() {
    const bool steampunk = SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK;
    if (steampunk) {
        // The steampunk panel stands on a tall strip of its own.
        auto strip = std::make_shared<platform::Bitmap>();
        strip->setName("backgroundStrip");
        strip->setBundleSource(SkinAssets::GAME_VIEW_LEFT_BACKGROUND.bundle(),
                               SkinAssets::GAME_VIEW_LEFT_BACKGROUND.key());
        strip->setHeight(STRIP_HEIGHT);
        strip->setMouseEnabled(false);
        addChild(strip);
    }
    auto title = std::make_shared<platform::Bitmap>();
    title->setBundleSource(SkinAssets::LEVEL_TITLE_BACKGROUND.bundle(),
                           SkinAssets::LEVEL_TITLE_BACKGROUND.key());
    title->setMouseEnabled(false);
    addChild(title);

    m_levelLabel = std::make_shared<LMFLabel>();
    m_levelLabel->setName("levelLabel");
    // On the 300 by 60 title picture: "Bonus  18" and "Special!" included.
    m_levelLabel->setWidth(TITLE_WIDTH);
    m_levelLabel->setFontSize(TITLE_FONT_SIZE);
    m_levelLabel->setY(TITLE_Y);
    addChild(m_levelLabel);

    m_scoreBox = std::make_shared<ScoreBox>();
    m_scoreBox->setName("scoreBox");
    m_scoreBox->setX(60);
    m_scoreBox->setY(80);
    addChild(m_scoreBox);

    m_timerBox = std::make_shared<TimerBox>();
    m_timerBox->setName("timerBox");
    m_timerBox->setX(60);
    m_timerBox->setY(220);
    addChild(m_timerBox);

    m_hoGroup = std::make_shared<HiddenObjectsGroup>();
    m_hoGroup->setName("hoGroup");
    m_hoGroup->setX(15);
    m_hoGroup->setY(310);
    addChild(m_hoGroup);

    m_pauseButton = makeButton("pauseButton", "pause");
    m_pauseButton->setX(20);
    m_pauseButton->setY(800);
    addChild(m_pauseButton);

    m_hintButton = makeButton("hintButton", "hint");
    m_hintButton->setX(200);
    m_hintButton->setY(800);
    addChild(m_hintButton);

    m_powGroup = std::make_shared<platform::Group>();
    m_powGroup->setName("powGroup");
    auto column = std::make_shared<platform::VerticalLayout>();
    column->setGap(10);
    m_powGroup->setLayout(column);
    m_powGroup->setX(POWERUPS_X);
    m_powGroup->setY(310);
    // The id given to setInfo is read back below for the tap handler, so it must be one that
    // buttonFor knows; otherwise the taps do nothing.
    auto powerup = [this](const char* name, const char* id) {
        auto button = std::make_shared<PowerupButton>();
        button->setName(name);
        button->setInfo(id);
        m_powGroup->addChild(button);
        return button;
    };
    m_freezeButton = powerup("freezeButton", PowerupInfo::FREEZE_TIME);
    m_instaHintButton = powerup("instaHintButton", PowerupInfo::INSTANT_HINT);
    m_objectLocatorButton = powerup("objectLocatorButton", PowerupInfo::OBJECT_LOCATOR);
    addChild(m_powGroup);

    m_locateDialog = std::make_shared<platform::Bitmap>();
    m_locateDialog->setName("locateDialog");
    m_locateDialog->setBundleSource(SkinAssets::LOCATE_DIALOG.bundle(), SkinAssets::LOCATE_DIALOG.key());
    // The picture takes no taps itself; the larger shape over it does. The two are shown and
    // hidden together.
    m_locateDialog->setMouseEnabled(false);
    m_locateDialog->setPosition(LOCATE_DIALOG_X, LOCATE_DIALOG_Y);
    m_locateDialog->setVisible(false);
    addChild(m_locateDialog);

    m_locateDialogClickArea = std::make_shared<platform::Shape>();
    m_locateDialogClickArea->setName("locateDialogClickArea");
    // Nearly clear, so that it takes taps without hiding the instruction under it.
    m_locateDialogClickArea->graphics().fillRect(0, 0, LOCATE_DIALOG_WIDTH + 2 * LOCATE_TAP_MARGIN,
                                                 LOCATE_DIALOG_HEIGHT + 2 * LOCATE_TAP_MARGIN, 0x000000,
                                                 0.01f);
    m_locateDialogClickArea->setPosition(LOCATE_DIALOG_X - LOCATE_TAP_MARGIN,
                                         LOCATE_DIALOG_Y - LOCATE_TAP_MARGIN);
    m_locateDialogClickArea->setVisible(false);
    addChild(m_locateDialogClickArea);

    m_tapListeners += m_pauseButton->addEventListener(platform::MouseEvent::CLICK,
                                                      [this](platform::Event&) { onPauseClicked(); });
    m_tapListeners += m_hintButton->addEventListener(platform::MouseEvent::CLICK,
                                                     [this](platform::Event&) { onHintClicked(); });
    for (auto* button : {m_freezeButton.get(), m_instaHintButton.get(), m_objectLocatorButton.get()}) {
        // Copied into the handler, because the loop variable is gone by the time a tap comes.
        std::string id = button->info();
        m_tapListeners += button->addEventListener(platform::MouseEvent::CLICK,
                                                   [this, id](platform::Event&) { handlePowerupClick(id); });
    }
    // One listener on the whole group serves all the previews: their clicks bubble up to it, and
    // onHOGroupClick finds the preview from the event's target.
    m_tapListeners += m_hoGroup->addEventListener(platform::MouseEvent::CLICK,
                                                  [this](platform::Event& e) { onHOGroupClick(e); });

    if (steampunk) {
        setCurrentState(SkinAssets::SKIN_STEAMPUNK);
        m_levelLabel->setStyle("color", 0);
        m_levelLabel->clearFilters();
    } else {
        setCurrentState(SkinAssets::SKIN_BLUE);
    }
}

// initialize must come first, since the lines below and the notice handlers use the children
// without checking for them.
void LeftControlBox::postConstruct() {
    initialize();
    for (auto* button : {m_freezeButton.get(), m_instaHintButton.get(), m_objectLocatorButton.get()})
        button->setPowerupData(m_powerupData);

    addHandler<LevelEvent>(LevelEvent::POWER_UPDATE, [this](LevelEvent&) { updateValues(); });
    addHandler<LevelEvent>(LevelEvent::POWER_FREEZE_BEGIN, [this](LevelEvent&) { handleFreezeBegin(); });
    addHandler<LevelEvent>(LevelEvent::POWER_FREEZE_END, [this](LevelEvent&) { handleFreezeEnd(); });
    addHandler<LevelEvent>(LevelEvent::POWER_INSTANT_HINT_BEGIN,
                           [this](LevelEvent&) { handleInstantHintBegin(); });
    addHandler<LevelEvent>(LevelEvent::POWER_INSTANT_HINT_END,
                           [this](LevelEvent&) { handleInstantHintEnd(); });
    addHandler<LevelEvent>(LevelEvent::POWER_OBJECT_LOCATOR_BEGIN,
                           [this](LevelEvent&) { handleObjectLocatorBegin(); });
    addHandler<LevelEvent>(LevelEvent::POWER_OBJECT_LOCATOR_CLICK,
                           [this](LevelEvent&) { handleObjectLocatorClick(); });
    addHandler<LevelEvent>(LevelEvent::POWER_OBJECT_LOCATOR_END,
                           [this](LevelEvent&) { handleObjectLocatorEnd(); });

    // A record named by showRecord goes before the game data's current one. This also sets the
    // title when showRecord was called before the label existed.
    auto record = m_record ? m_record : (m_gameData ? m_gameData->currentLevelData() : nullptr);
    if (record) m_levelLabel->setText(getLevelLabel(record, record->mode()));
    setScale(getBoxScale());
}

// May be called before the children exist; the record is kept in any case, and the title is then
// written in postConstruct.
void LeftControlBox::showRecord(const std::shared_ptr<ILevelData>& record) {
    m_record = record;
    if (m_levelLabel && record) m_levelLabel->setText(getLevelLabel(record, record->mode()));
    if (m_hoGroup) m_hoGroup->showRecord(record);
}

std::shared_ptr<ILevel> LeftControlBox::readyLevel() const {
    auto level = m_gameData ? m_gameData->currentLevel() : nullptr;
    // Still loading, or ended: presses would spend counts on a play that cannot use them.
    return level && level->active() ? level : nullptr;
}

void LeftControlBox::joinedStage() {
    followRunningPowerups();
}

// Sets the buttons, the frozen plate and the locator's instruction from the level's present state
// instead of from notices. It uses the children unchecked, so they must have been built before the
// panel joins the stage.
void LeftControlBox::followRunningPowerups() {
    // The end notices of power-ups that ran out under the pause screen were sent while this panel
    // heard nothing: the level's own list says what still runs.
    auto level = m_gameData ? m_gameData->currentLevel() : nullptr;
    // A named empty list, because active may refer to it and it has to live as long as the lambda
    // below is used.
    const std::vector<std::string> none;
    const auto& active = level ? level->activePowerups() : none;
    auto running = [&](const char* id) {
        return std::find(active.begin(), active.end(), id) != active.end();
    };

    const bool frozen = running(PowerupInfo::FREEZE_TIME);
    m_freezeButton->setTemporaryDisabled(frozen);
    m_timerBox->manageFrozenPlate(frozen);
    m_instaHintButton->setTemporaryDisabled(running(PowerupInfo::INSTANT_HINT));

    const bool locator = running(PowerupInfo::OBJECT_LOCATOR);
    // A running locator without a located object is still in its choosing step. The level is not
    // null here, as locator can only be true when a level supplied the list. The button is
    // disabled only once an object has been located.
    const bool located = locator && !level->locatedObjectId().empty();
    m_objectLocatorButton->setTemporaryDisabled(located);
    if (locator && !located) {
        // Still choosing: the instruction and the panel's glow stay, and a tap on it cancels.
        handleObjectLocatorBegin();
    } else {
        // Reached when the locator is not running and also when it already points at an object;
        // the panel as a whole does not glow in either case.
        hideLocateDialog();
        m_hoGroup->clearFilters();
    }
    updateValues();
}

// A promo level is "Special!" whatever its mode. Otherwise a display name of "18" gives "Bonus
// 18" in letter mode and "Level  18" in the others. No record gives an empty text.
std::string LeftControlBox::getLevelLabel(const std::shared_ptr<ILevelData>& record, int mode) {
    if (!record) return {};
    if (record->isPromo()) return "Special!";
    return (mode == LevelConstants::MODE_LETTER ? "Bonus  " : "Level  ") + record->displayName();
}

// Without a scaler the panel keeps its natural size. The layout above is in unscaled units, as
// this factor is applied to the panel as a whole in postConstruct.
float LeftControlBox::getBoxScale() const {
    if (!m_scaler) return 1;
    return float(SkinAssets::skinState() == "wide" ? m_scaler->ratioMinWide() : m_scaler->ratioYwide());
}

// The level is paused before the pause view is asked for. It uses the current level and not
// readyLevel, so a level that is not active is paused too, and the view is requested even when
// there is no level.
void LeftControlBox::onPauseClicked() {
    SoundEvent click(SoundEvent::EVENT_PLAY, "fx.game_view", SoundName::Click);
    dispatch(click);
    if (auto level = m_gameData ? m_gameData->currentLevel() : nullptr) level->pause();
    ViewEvent pause(ViewEvent::PAUSE_VIEW);
    dispatch(pause);
}

void LeftControlBox::onHintClicked() {
    // The hint-for-video offer is off in this edition: a cooling hint ignores the tap.
    if (!m_hintAvailable) return;
    auto level = readyLevel();
    if (!level) return;
    // The dimmed button and the lowered flag mark the cooling time: further taps return at the top
    // until the level sends HINT_ENABLED.
    m_hintButton->setAlpha(0.5f);
    level->useFreeHint();
    m_hintAvailable = false;
    // Listens on the level itself, not through addHandler like the power-up notices. onHintEnabled
    // drops the connection, so each hint used makes a new one.
    m_hintEnabledListener = level->addEventListener(
        LevelEvent::HINT_ENABLED, [this](platform::Event&) { onHintEnabled(); },
        platform::ListenerOptions::ownedBy(shared_from_this()));
    // m_gameData needs no check here, because readyLevel returned a level taken from it.
    auto record = m_gameData->currentLevelData();
    kivora::mobile::FGEvents::hintButton(record ? record->levelName() : std::string());
}

void LeftControlBox::onHintEnabled() {
    m_hintAvailable = true;
    m_hintEnabledListener.reset();
    if (m_hintButton) m_hintButton->setAlpha(1);
}

// Gives null for an unknown id, which handlePowerupClick uses to refuse the press before it
// reaches the level.
PowerupButton* LeftControlBox::buttonFor(const std::string& id) const {
    if (id == PowerupInfo::FREEZE_TIME) return m_freezeButton.get();
    if (id == PowerupInfo::INSTANT_HINT) return m_instaHintButton.get();
    if (id == PowerupInfo::OBJECT_LOCATOR) return m_objectLocatorButton.get();
    return nullptr;
}

void LeftControlBox::handlePowerupClick(const std::string& id) {
    if (!buttonFor(id)) return;
    auto level = m_gameData ? m_gameData->currentLevel() : nullptr;
    if (!level) return;
    // The play decides: it counts the use and spends the count; the buttons follow its notices.
    if (level->pressPowerUp(id) == PowerupPress::NoneLeft)
        PopupRegistry::open(PopupId::PayOrWatchPopup, nullptr, false);
}

void LeftControlBox::updateValues() {
    for (auto* button : {m_freezeButton.get(), m_instaHintButton.get(), m_objectLocatorButton.get()})
        if (button) button->updateValues();
}

// Without a current record the use is still reported, with an empty level name.
void LeftControlBox::reportUse(const std::string& text) {
    auto record = m_gameData ? m_gameData->currentLevelData() : nullptr;
    kivora::mobile::FGEvents::click(text, {{"level", record ? record->levelName() : std::string()}});
}

// Paired with handleFreezeEnd, which undoes the plate, the score pause and the disabled button; a
// change made here needs its opposite there.
void LeftControlBox::handleFreezeBegin() {
    m_timerBox->manageFrozenPlate(true);
    m_scoreBox->pause();
    m_freezeButton->updateValues();
    m_freezeButton->setTemporaryDisabled(true);
    reportUse("Used Powerup 'Time Freeze'");
}

void LeftControlBox::handleFreezeEnd() {
    m_timerBox->manageFrozenPlate(false);
    m_scoreBox->resume();
    m_freezeButton->setTemporaryDisabled(false);
}

void LeftControlBox::handleInstantHintBegin() {
    m_instaHintButton->updateValues();
    m_instaHintButton->setTemporaryDisabled(true);
    reportUse("Used Powerup 'Instant Hint'");
}

void LeftControlBox::handleInstantHintEnd() {
    m_instaHintButton->setTemporaryDisabled(false);
}

// The choosing step: the button stays enabled and no use is reported yet, because the player can
// still cancel. It is also called from followRunningPowerups, perhaps while already shown; the
// single member then takes the new connection in place of the old one.
void LeftControlBox::handleObjectLocatorBegin() {
    m_locateDialog->setVisible(true);
    m_locateDialogClickArea->setVisible(true);
    m_locateCloseListener = m_locateDialogClickArea->addEventListener(
        platform::MouseEvent::CLICK, [this](platform::Event&) { onLocateDialogClose(); });
    m_hoGroup->setFilters(LevelConstants::PREVIEW_LOCATOR_FILTERS());
}

void LeftControlBox::hideLocateDialog() {
    m_locateDialog->setVisible(false);
    m_locateDialogClickArea->setVisible(false);
    m_locateCloseListener.reset();
}

// The step from choosing to pointing. Only now is the use reported and the button disabled, and
// the glow leaves the panel for the chosen preview, which onHOGroupClick lights.
void LeftControlBox::handleObjectLocatorClick() {
    hideLocateDialog();
    m_objectLocatorButton->updateValues();
    m_objectLocatorButton->setTemporaryDisabled(true);
    m_hoGroup->clearFilters();
    reportUse("Used Powerup 'Object Locator'");
}

// Ends the locator from either step, cancelled or run out, so it clears the instruction, the
// panel's glow and the preview's glow whether or not they are there.
void LeftControlBox::handleObjectLocatorEnd() {
    hideLocateDialog();
    m_objectLocatorButton->setTemporaryDisabled(false);
    m_hoGroup->clearFilters();
    forgetLocatedContainer();
}

// Hides the instruction at once and asks the level to end the locator. The panel's glow is left to
// handleObjectLocatorEnd, which runs on the level's end notice.
void LeftControlBox::onLocateDialogClose() {
    hideLocateDialog();
    if (auto level = m_gameData ? m_gameData->currentLevel() : nullptr)
        level->endPowerUp(PowerupInfo::OBJECT_LOCATOR);
}

void LeftControlBox::onHOGroupClick(platform::Event& event) {
    auto level = readyLevel();
    // One locator press points at one object, also when the panel forgot its choice meanwhile.
    if (!level || m_locatedContainer || !level->locatedObjectId().empty()) return;
    const auto& active = level->activePowerups();
    if (std::find(active.begin(), active.end(), PowerupInfo::OBJECT_LOCATOR) == active.end()) return;
    // The tap may land on a picture inside the preview: walk up to the preview itself.
    std::shared_ptr<HiddenObjectPreview> preview;
    auto* target = dynamic_cast<platform::DisplayObject*>(event.target());
    // Starts at the tapped object and stops at the panel at the latest. A target that is not a
    // display object leaves node null, so no preview is found and the tap is ignored.
    for (auto node = target ? target->shared_from_this() : nullptr; node; node = node->parent()) {
        if ((preview = std::dynamic_pointer_cast<HiddenObjectPreview>(node))) break;
        if (node.get() == m_hoGroup.get()) break;
    }
    // An empty id is refused because an empty locatedObjectId means that nothing is chosen;
    // objects already found are not worth pointing at.
    if (!preview || !preview->data() || preview->data()->id().empty() || preview->data()->found()) return;
    // Stored before the level is told, because its notices can arrive during the call. If the
    // locator ends there, handleObjectLocatorEnd empties this again, which is why it is checked
    // before the glow is set.
    m_locatedContainer = preview;
    level->chooseForLocator(preview->data()->id());
    // An object the level would not point at (waiting, fading) leaves the player choosing.
    if (level->locatedObjectId().empty()) {
        m_locatedContainer.reset();
        return;
    }
    // The click handler has removed the panel's glow by now; the chosen preview wears it.
    if (m_locatedContainer) m_locatedContainer->setFilters(LevelConstants::PREVIEW_LOCATOR_FILTERS());
}

// The glow has to come off before the reference is dropped, as nothing else here remembers which
// preview wears it. Calling it with no preview chosen is harmless.
void LeftControlBox::forgetLocatedContainer() {
    if (m_locatedContainer) m_locatedContainer->clearFilters();
    m_locatedContainer.reset();
}

// Only the panel's own choice is dropped. The level keeps its located id, so after a return
// onHOGroupClick still refuses a second object for the same press.
void LeftControlBox::leftStage() {
    forgetLocatedContainer();
}

} // namespace kivora::lumenfind
