/*
 * Runs the settings screen: three sprite-sheet buttons in a row that toggle the effects, toggle
 * the narration and open the credits. The constructor dresses and wires the buttons before the
 * beans are there, and postConstruct then matches the two toggle frames to the flags in gameData.
 * Each toggle click changes the flag first, then the mute of its sound group, then the frame. The
 * credits button only sends a ViewEvent.
 */
#include "kivora/lumenfind/views/SettingsView.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/sound/ISoundPlayer.h"
#include "kivora/lumenfind/views/skins/ButtonWiring.h"
#include "kivora/lumenfind/views/skins/SettingsViewSkin.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"

#include <cmath>

namespace kivora::lumenfind {

namespace {
constexpr float BUTTONS_Y = 60;
constexpr float BUTTONS_GAP = 40;

std::shared_ptr<mobile::SpriteSheetButton> sheetButton() {
    auto button = std::make_shared<mobile::SpriteSheetButton>();
    button->setData(ButtonAssets::getSpriteSheetData());
    return button;
}

// The pressed look of an "..._up" frame.
std::string downFrame(const std::string& up) {
    // "credits_up" gives "credits_down"; a name without the suffix comes back unchanged, so that
    // button looks the same when pressed.
    const std::string suffix = "_up";
    if (up.size() >= suffix.size() && up.compare(up.size() - suffix.size(), suffix.size(), suffix) == 0)
        return up.substr(0, up.size() - suffix.size()) + "_down";
    return up;
}

void showFrame(mobile::SpriteSheetButton& button, const std::string& up) {
    button.setStyle("frameUp", up);
    button.setStyle("frameDown", downFrame(up));
}
} // namespace

SettingsView::SettingsView()
    : sound_fx_button(sheetButton()), narration_button(sheetButton()), credits_button(sheetButton()) {
    setSkinFactory([] { return std::make_shared<SettingsViewSkin>(); });
    // Until postConstruct runs, both toggles show the initial values of their state members.
    showFrame(*sound_fx_button, m_soundState);
    showFrame(*narration_button, m_narrationState);
    showFrame(*credits_button, "credits_up");
    ButtonWiring::wireClick(m_buttonListeners, *sound_fx_button, *this, [this] { onSettingsClick(); });
    ButtonWiring::wireClick(m_buttonListeners, *narration_button, *this, [this] { onNarrationClick(); });
    ButtonWiring::wireClick(m_buttonListeners, *credits_button, *this, [this] { onCreditsClick(); });
}

SettingsView::~SettingsView() = default;

void SettingsView::inject(platform::BeanContext& context) {
    BeanView::inject(context);
    gameData = context.get<IGameData>();
    soundPlayer = context.get<ISoundPlayer>();
}

void SettingsView::postConstruct() {
    // The two setters below change only the look, so no mute is sent from here.
    if (!gameData) return;
    setSoundState(gameData->fx() ? SOUND_FX_ON : SOUND_FX_OFF);
    setNarrationState(gameData->music() ? NARRATION_ON : NARRATION_OFF);
}

void SettingsView::fillContent(platform::Group& content) {
    // The three buttons are added together, so the first one's parent tells whether a later call
    // has anything left to do.
    if (sound_fx_button->parent()) return;
    content.addChild(sound_fx_button);
    content.addChild(narration_button);
    content.addChild(credits_button);
}

void SettingsView::updateDisplayList(float width, float height) {
    MenuScreenView::updateDisplayList(width, height);
    // One row centred in the content area's design width.
    const std::shared_ptr<mobile::SpriteSheetButton> row[] = {sound_fx_button, narration_button,
                                                              credits_button};
    float total = 0;
    for (const auto& b : row)
        total += b->preferredWidth();
    // Three buttons have two gaps: with widths of 100 each the row takes 300 + 80 = 380, and the
    // buttons start 140 apart.
    total += BUTTONS_GAP * 2;
    float x = std::floor((MenuFrameSkin::DESIGN_WIDTH - total) / 2);
    for (const auto& b : row) {
        b->setActualSize(b->preferredWidth(), b->preferredHeight());
        b->setPosition(x, BUTTONS_Y);
        x += b->preferredWidth() + BUTTONS_GAP;
    }
}

void SettingsView::setSoundState(const std::string& frame) {
    m_soundState = frame;
    showFrame(*sound_fx_button, frame);
}

void SettingsView::setNarrationState(const std::string& frame) {
    m_narrationState = frame;
    showFrame(*narration_button, frame);
}

void SettingsView::onSettingsClick() {
    if (!gameData) return;
    gameData->setFx(!gameData->fx());
    // The flag is read back after the change, so the mute and the frame follow what gameData now
    // holds.
    const bool on = gameData->fx();
    // The group "fx" also holds the menu theme, so switching effects off silences the music too.
    if (soundPlayer) soundPlayer->setMute(FX_GROUP, !on);
    setSoundState(on ? SOUND_FX_ON : SOUND_FX_OFF);
}

void SettingsView::onNarrationClick() {
    if (!gameData) return;
    gameData->setMusic(!gameData->music());
    const bool on = gameData->music();
    // Mute is the reverse of the flag; without a sound player the flag and the frame still change.
    if (soundPlayer) soundPlayer->setMute(NARRATION_GROUP, !on);
    setNarrationState(on ? NARRATION_ON : NARRATION_OFF);
}

void SettingsView::onCreditsClick() {
    ViewEvent e(ViewEvent::CREDITS_VIEW);
    dispatch(e);
}

} // namespace kivora::lumenfind
