/*
 * Shows the current level's score and multiplier and runs the combo bar, an animation that shrinks
 * the bar's width from full to 0. The numbers follow the level's change events, while combo, pause
 * and resume events drive the bar. The bar's place in time is kept in
 * LMFGlobals::comboPlayheadTime, outside the box, so it outlasts the animation, which is made when
 * the box joins the stage and dropped when it leaves. start() and joinedStage() both finish
 * through resume(), which decides whether the bar runs or is held.
 */
#include "kivora/lumenfind/components/gameView/ScoreBox.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/effects/Animate.h"
#include "platform/inject/BeanContext.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

ScoreBox::ScoreBox() {
    addState(SkinAssets::SKIN_BLUE);
    addState(SkinAssets::SKIN_STEAMPUNK);
}

ScoreBox::~ScoreBox() = default;

void ScoreBox::inject(platform::BeanContext& context) {
    Bean::inject(context);
    m_gameData = context.get<IGameData>();
}

void ScoreBox::postConstruct() {
    addHandler<LevelEvent>(LevelEvent::COMBO_START, [this](LevelEvent& e) {
        // A combo event without data, or with a change of 0 or less, does not refill the bar.
        if (auto c = e.dataAs<ComboChange>(); c && c->change > 0) start();
    });
    addHandler<LevelEvent>(LevelEvent::LEVEL_PAUSED, [this](LevelEvent&) { pause(); });
    addHandler<LevelEvent>(LevelEvent::LEVEL_RESUMED, [this](LevelEvent&) { resume(); });
}

void ScoreBox::createChildren() {
    const bool steampunk = SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK;
    m_background = std::make_shared<platform::Shape>();
    m_background->graphics().fillRect(0, 0, BLUE_WIDTH + 20, 130, steampunk ? STEAMPUNK_PLATE : BLUE_PLATE,
                                      0.6f);
    addChild(m_background);
    m_picture = std::make_shared<platform::Bitmap>();
    m_picture->setBundleSource(SkinAssets::SCORE_BACKGROUND.bundle(), SkinAssets::SCORE_BACKGROUND.key());
    addChild(m_picture);
    m_icon = std::make_shared<platform::Bitmap>();
    m_icon->setBundleSource(SkinAssets::SCORE_ICON.bundle(), SkinAssets::SCORE_ICON.key());
    m_icon->setPosition(ICON_X, ICON_Y);
    addChild(m_icon);
    m_scoreLabel = std::make_shared<LMFLabel>();
    m_scoreLabel->setX(SCORE_X);
    m_scoreLabel->setWidth(SCORE_WIDTH);
    m_scoreLabel->setStyle("fontFamily", LabelAssets::fontFamily());
    m_scoreLabel->setFontSize(SCORE_FONT_SIZE);
    m_scoreLabel->setY(SCORE_Y);
    m_scoreLabel->setText("0");
    addChild(m_scoreLabel);
    m_multiplierLabel = std::make_shared<LMFLabel>();
    m_multiplierLabel->setX(MULTIPLIER_X);
    m_multiplierLabel->setY(MULTIPLIER_Y);
    m_multiplierLabel->setWidth(MULTIPLIER_WIDTH);
    m_multiplierLabel->setFontSize(MULTIPLIER_FONT_SIZE);
    m_multiplierLabel->setStyle("fontFamily", LabelAssets::fontFamily());
    m_multiplierLabel->setText(getMultiplier(LevelConstants::COMBO_MULTIPLIER_INITIAL));
    addChild(m_multiplierLabel);
    m_comboRect = std::make_shared<platform::Shape>();
    m_comboRect->setX(10);
    m_comboRect->setY(100);
    addChild(m_comboRect);
    // The state must be set before the bar is drawn, since fullWidth() reads it: 210 for
    // steampunk, 230 otherwise.
    setCurrentState(steampunk ? SkinAssets::SKIN_STEAMPUNK : SkinAssets::SKIN_BLUE);
    // The idle bar, before a play's first find, stands full.
    setComboWidth(fullWidth());
}

std::string ScoreBox::getMultiplier(int multiplier) {
    return multiplier < 10 ? std::to_string(multiplier) + "x" : std::to_string(multiplier);
}

float ScoreBox::fullWidth() const {
    return currentState() == SkinAssets::SKIN_STEAMPUNK ? STEAMPUNK_WIDTH : BLUE_WIDTH;
}

// The width is remembered even before the shape exists. At 0 or below the old bar is only cleared,
// which leaves it empty.
void ScoreBox::setComboWidth(float width) {
    m_comboWidth = width;
    if (!m_comboRect) return;
    auto& g = m_comboRect->graphics();
    g.clear();
    if (width > 0) g.fillRect(0, 0, width, BAR_HEIGHT, 0xFFC233);
}

// Having no level counts as frozen, so resume() does not let the bar run without one.
bool ScoreBox::isFrozen() const {
    auto level = m_gameData ? m_gameData->currentLevel() : nullptr;
    if (!level) return true;
    const auto& active = level->activePowerups();
    return std::find(active.begin(), active.end(), PowerupInfo::FREEZE_TIME) != active.end();
}

// Where the bar stands, in milliseconds. A bar that ran out gives the whole duration, so that a
// later seek shows it empty again. One that is neither playing nor ended gives no value, and the
// callers then leave the saved time untouched.
std::optional<double> ScoreBox::position() const {
    if (!m_comboAnimation) return std::nullopt;
    if (m_comboAnimation->isPlaying()) return double(m_comboAnimation->playheadTime());
    if (m_animationEnded) return LevelConstants::COMBO_COOLDOWN_DURATION;
    return std::nullopt;
}

// Needs the box to be owned by a shared_ptr already, so it cannot run in the constructor. The
// setter holds the box weakly, as a strong pointer would make the box and its animation keep each
// other alive. The fall is linear: halfway through the duration a blue bar is 115 wide.
void ScoreBox::makeAnimation() {
    std::weak_ptr<ScoreBox> weak = std::static_pointer_cast<ScoreBox>(shared_from_this());
    m_comboAnimation = std::make_shared<platform::Animate>(
        [weak](double w) {
            if (auto self = weak.lock()) self->setComboWidth(float(w));
        },
        fullWidth(), 0.0);
    m_comboAnimation->setOwner(shared_from_this());
    m_comboAnimation->setDuration(platform::TimeMs(LevelConstants::COMBO_COOLDOWN_DURATION));
    m_comboAnimation->setEaser(platform::Easing::linear());
    m_animationEnded = false;
    m_animationEnd = m_comboAnimation->addEventListener(
        platform::EffectEvent::EFFECT_END, [this](platform::Event&) { m_animationEnded = true; });
}

void ScoreBox::start() {
    if (!m_comboAnimation) return;
    // Ending the old run may raise EFFECT_END, so the ended flag is cleared only after it. The
    // saved time goes to 0 before resume() reads it, or the new bar would jump to the old place.
    // The pause hands the choice to resume(): during a freeze the bar stays held and full.
    m_comboAnimation->end();
    LMFGlobals::comboPlayheadTime = 0;
    m_comboAnimation->play();
    m_animationEnded = false;
    m_comboAnimation->pause();
    resume();
}

// NaN in the saved time means that nothing was saved, and the bar is then left alone. A saved 0
// needs no seek, as the bar is already at its start. When frozen, a time above 0 is still sought
// before pausing, so that the held bar shows the right width.
void ScoreBox::resume() {
    if (!m_comboAnimation) return;
    const double saved = LMFGlobals::comboPlayheadTime;
    const bool hasSaved = !std::isnan(saved);
    if (!isFrozen() && hasSaved) {
        if (saved > 0) m_comboAnimation->seek(platform::TimeMs(saved));
        // An idle bar stays as it is.
        if (m_comboAnimation->isPaused()) m_comboAnimation->resume();
        return;
    }
    if (hasSaved && saved > 0) {
        m_comboAnimation->seek(platform::TimeMs(saved));
        m_comboAnimation->pause();
    }
}

void ScoreBox::pause() {
    auto pos = position();
    if (!pos) return;
    // Saved before the animation is paused, for resume() to pick up.
    LMFGlobals::comboPlayheadTime = *pos;
    m_comboAnimation->pause();
}

void ScoreBox::joinedStage() {
    bindLevel();
    m_dataListeners.clear();
    if (m_gameData)
        m_dataListeners += m_gameData->addEventListener(IGameData::CURRENT_LEVEL_CHANGE,
                                                        [this](platform::Event&) { bindLevel(); });
    // The animation must exist before resume(), which does nothing without one.
    if (!m_comboAnimation) makeAnimation();
    resume();
}

void ScoreBox::leftStage() {
    m_dataListeners.clear();
    m_levelListeners.clear();
    if (!m_comboAnimation) return;
    // A finished play's level is no longer active: its bar must not carry over into the next play.
    auto level = m_gameData ? m_gameData->currentLevel() : nullptr;
    // The place is read while the animation still exists; after the move below, position() has
    // nothing to read.
    if (auto pos = position(); pos && level && level->active()) LMFGlobals::comboPlayheadTime = *pos;
    // The end listener goes first, so ending the animation here is not taken for a bar that ran
    // out. The member is emptied by the move, which makes the next joinedStage() build a new
    // animation.
    m_animationEnd.reset();
    auto animation = std::move(m_comboAnimation);
    animation->end();
}

// Runs on joining the stage and on each change of the current level. The old level's listeners are
// dropped first, so its late changes cannot redraw the numbers. The level is held weakly, so the
// box does not keep it alive.
void ScoreBox::bindLevel() {
    m_levelListeners.clear();
    auto level = m_gameData ? m_gameData->currentLevel() : nullptr;
    m_level = level;
    if (level) {
        auto show = [this](platform::Event&) { showValues(); };
        m_levelListeners += level->addEventListener(ILevel::SCORE_CHANGE, show);
        m_levelListeners += level->addEventListener(ILevel::COMBO_MULTIPLIER_CHANGE, show);
    }
    showValues();
}

void ScoreBox::showValues() {
    auto level = m_level.lock();
    // With no level the labels keep their last numbers.
    if (!level || !m_scoreLabel) return;
    m_scoreLabel->setValue(level->score());
    // Fitted again for each value, starting from the full size, so a shorter number can grow back.
    m_scoreLabel->fitFontSize(SCORE_FONT_SIZE, SCORE_WIDTH);
    m_multiplierLabel->setText(getMultiplier(level->comboMultiplier()));
    m_multiplierLabel->fitFontSize(MULTIPLIER_FONT_SIZE, MULTIPLIER_WIDTH);
}

} // namespace kivora::lumenfind
