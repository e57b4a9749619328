/*
 * Turns the current level's remaining milliseconds into four digit labels around a fixed colon.
 * Each time change from the level first goes through the alert test, which may redden the digits
 * and play a tick, and is then shown. Binding to a level only shows its time, without that test.
 * The listeners live only while the box is on the stage, and they are renewed when the current
 * level changes. The frozen look is switched separately, by manageFrozenPlate.
 */
#include "kivora/lumenfind/components/gameView/TimerBox.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "platform/display/Bitmap.h"
#include "platform/inject/BeanContext.h"

#include <cmath>

namespace kivora::lumenfind {

namespace {
// The digit looks are drawn as colours of the label font.
constexpr std::uint32_t NORMAL_COLOR = 0xFFFFFF;
constexpr std::uint32_t ALERT_COLOR = 0xE82020;
} // namespace

TimerBox::TimerBox() {
    addState(SkinAssets::SKIN_BLUE);
    addState(SkinAssets::SKIN_STEAMPUNK);
}

TimerBox::~TimerBox() = default;

void TimerBox::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_gameData = context.get<IGameData>();
}

void TimerBox::createChildren() {
    m_background = std::make_shared<platform::Bitmap>();
    m_background->setBundleSource(SkinAssets::TIMER_BACKGROUND.bundle(), SkinAssets::TIMER_BACKGROUND.key());
    addChild(m_background);
    // Beneath the digits: the frozen look must not hide the time.
    m_frozenPlate = std::make_shared<platform::Bitmap>();
    m_frozenPlate->setBundleSource(SkinAssets::FROZEN_TIMER.bundle(), SkinAssets::FROZEN_TIMER.key());
    m_frozenPlate->setVisible(false);
    addChild(m_frozenPlate);
    auto icon = [this](const mobile::EmbeddedAsset& asset) {
        auto b = std::make_shared<platform::Bitmap>();
        b->setBundleSource(asset.bundle(), asset.key());
        b->setPosition(ICON_X, ICON_Y);
        addChild(b);
        return b;
    };
    m_clockIcon = icon(SkinAssets::TIMER_ICON);
    m_frozenIcon = icon(SkinAssets::FROZEN_ICON);
    m_frozenIcon->setVisible(false);
    const bool steampunk = SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK;
    // Right of the clock, on the 150 by 64 picture.
    for (std::size_t i = 0; i < m_digits.size(); ++i) {
        auto label = std::make_shared<LMFLabel>();
        label->setX(DIGITS_X + DIGIT_STEP * float(i));
        label->setY(steampunk ? DIGITS_Y + 2 : DIGITS_Y);
        label->setWidth(DIGIT_STEP);
        label->setStyle("fontFamily", LabelAssets::fontFamily());
        label->setFontSize(DIGIT_FONT_SIZE);
        // The colon at index 2 is set once here; showDigits skips it.
        label->setText(i == 2 ? ":" : "0");
        m_digits[i] = label;
        addChild(label);
    }
    setCurrentState(steampunk ? SkinAssets::SKIN_STEAMPUNK : SkinAssets::SKIN_BLUE);
    // An alert raised before the labels existed is coloured now.
    applyFont();
}

// Whole hours are dropped first, then whole minutes are taken: 125000 gives "2". A negative time
// leaves a remainder of 0 or less, which falls to "0".
std::string TimerBox::minutesText(int t) {
    const int m = (t % 3600000) / 60000;
    return m >= 1 && m <= 9 ? std::to_string(m) : "0";
}

std::string TimerBox::secondsText(int t) {
    const int s = ((t % 3600000) % 60000) / 1000;
    if (s < 1 || s > 59) return "00";
    // Both digits are built by hand to keep the leading zero: 125000 leaves 5 seconds, giving
    // "05".
    const char text[] = {char('0' + s / 10), char('0' + s % 10), '\0'};
    return text;
}

std::string TimerBox::formatTime(int t) {
    alertAndTick(t);
    return clockText(t);
}

std::string TimerBox::clockText(int t) {
    return minutesText(t) + ":" + secondsText(t);
}

// The alert is raised at most once, and a time of 0 does not raise it. Once raised, each later
// call ticks, even one with 0. The alert test comes first, so the value that raises it ticks too.
void TimerBox::alertAndTick(int t) {
    if (t != 0 && t < LevelConstants::LEVEL_TIMER_ALERT && !m_alertNeeded) {
        m_alertNeeded = true;
        m_fontDataName = FONT_ALERT;
        applyFont();
    }
    if (m_alertNeeded) {
        // Even whole seconds give Tik and everything else Tok: 4000 leaves 0 and plays Tik, while
        // 3000 leaves 1 and 3500 leaves 1.5, and both play Tok.
        const bool even = std::fmod(double(t) / 1000.0, 2.0) == 0;
        SoundEvent tick(SoundEvent::EVENT_PLAY, "fx.timer_bar", even ? SoundName::Tik : SoundName::Tok);
        dispatch(tick);
    }
}

// This and the three getters below cut one digit out of the minutes or seconds text, by dividing
// by 10 for the tens and taking the remainder for the units. With 125000 they give 0, 2, 0 and 5,
// shown as 02:05.
std::string TimerBox::getMinutesLeft(int t) {
    return t < 0 ? "0" : std::to_string(std::stoi(minutesText(t)) / 10);
}
std::string TimerBox::getMinutesRight(int t) {
    return t < 0 ? "0" : std::to_string(std::stoi(minutesText(t)) % 10);
}
std::string TimerBox::getSecondsLeft(int t) {
    return t < 0 ? "0" : std::to_string(std::stoi(secondsText(t)) / 10);
}
std::string TimerBox::getSecondsRight(int t) {
    return t < 0 ? "0" : std::to_string(std::stoi(secondsText(t)) % 10);
}

// Does nothing before the children exist. The plate is made first and the two icons after it in
// the same call, so testing the plate covers all three.
void TimerBox::manageFrozenPlate(bool show) {
    if (!m_frozenPlate) return;
    m_frozenPlate->setVisible(show);
    // The snowflake stands in for the clock while the clock stands still.
    m_clockIcon->setVisible(!show);
    m_frozenIcon->setVisible(show);
}

void TimerBox::joinedStage() {
    // Shows the present time at once; the listener below only hears later changes of level.
    bindLevel();
    m_dataListeners.clear();
    if (m_gameData)
        m_dataListeners += m_gameData->addEventListener(IGameData::CURRENT_LEVEL_CHANGE,
                                                        [this](platform::Event&) { bindLevel(); });
}

void TimerBox::leftStage() {
    m_dataListeners.clear();
    m_levelListeners.clear();
}

// Listeners of the former level go before the test for a level, so without one the digits stay as
// they are and nothing updates them.
void TimerBox::bindLevel() {
    m_levelListeners.clear();
    auto level = m_gameData ? m_gameData->currentLevel() : nullptr;
    if (!level) return;
    // The level keeps this listener, so a strong pointer inside it would make the level hold
    // itself alive.
    std::weak_ptr<ILevel> weak = level;
    m_levelListeners += level->addEventListener(ILevel::TIME_CURRENT_CHANGE, [this, weak](platform::Event&) {
        auto l = weak.lock();
        if (!l) return;
        const int t = l->timeCurrent();
        alertAndTick(t);
        showDigits(t);
    });
    // Showing the clock as it stands is no new clock value: no alert test, no tick.
    showDigits(level->timeCurrent());
}

void TimerBox::showDigits(int t) {
    // The labels are made together, so the first one stands for all of them. A time may arrive
    // before they exist.
    if (!m_digits[0]) return;
    m_digits[0]->setText(getMinutesLeft(t));
    m_digits[1]->setText(getMinutesRight(t));
    m_digits[3]->setText(getSecondsLeft(t));
    m_digits[4]->setText(getSecondsRight(t));
}

// Labels not made yet are skipped, so the alert may come before createChildren.
void TimerBox::applyFont() {
    for (auto& d : m_digits)
        if (d) d->setStyle("color", m_alertNeeded ? ALERT_COLOR : NORMAL_COLOR);
}

} // namespace kivora::lumenfind
