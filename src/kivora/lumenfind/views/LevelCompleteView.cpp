/*
 * Presents the result of a finished level and sends the player onward. Joining the stage copies
 * the score record, arranges the parts for the theme and builds the effects; activation then fills
 * in the values and either plays the blue entrance or shows the steampunk result directly.
 * Activation relies on m_record, m_steampunk and the effects, so joinedStage() has to run first.
 * The buttons, and a pending video reward on the return from the background, end in view events, a
 * popup or an action event, with nextLevel() holding the rule for what follows. Leaving the stage
 * drops the effect listeners and stops the effects.
 */
#include "kivora/lumenfind/views/LevelCompleteView.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/LevelCompleteScoreDisplayer.h"
#include "kivora/lumenfind/components/LevelCompleteStarsDisplayer.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/utils/IRateAppController.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/utils/RatingGate.h"
#include "kivora/lumenfind/views/skins/LevelCompleteViewSkin.h"
#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/effects/Fade.h"
#include "platform/effects/Parallel.h"
#include "platform/effects/Scale.h"
#include "platform/effects/Sequence.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/ui/Group.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/VerticalLayout.h"

#include <algorithm>

namespace kivora::lumenfind {

namespace {

// Ordered by stars earned: m_resultIndex 0 is one star and 2 is three stars, so the order of the
// entries matters.
const std::array<const kivora::mobile::EmbeddedAsset*, 3> IMG_SOURCES{
    &SkinAssets::VERY_SMART, &SkinAssets::TRULY_BRAINY, &SkinAssets::WOW_GENIUS};

// Sets up a fade from clear to opaque but does not start it. The caller plays it, mostly as a
// child of a Parallel, and onViewActivate() zeroes the alphas of the entrance parts itself.
std::shared_ptr<platform::Fade> fadeIn(const std::shared_ptr<platform::DisplayObject>& target,
                                       platform::TimeMs ms) {
    auto fade = std::make_shared<platform::Fade>(target);
    fade->alphaFrom = 0;
    fade->alphaTo = 1;
    fade->setDuration(ms);
    return fade;
}

std::shared_ptr<platform::Group> row(float gap) {
    auto group = std::make_shared<platform::Group>();
    auto layout = std::make_shared<platform::HorizontalLayout>();
    layout->setGap(gap);
    layout->setVerticalAlign(platform::VerticalAlign::Middle);
    group->setLayout(layout);
    return group;
}

// A steampunk number under its caption.
std::shared_ptr<platform::Group> column(const std::shared_ptr<platform::DisplayObject>& field) {
    // The field is the sole child at first. In steampunk joinedStage() inserts the caption picture
    // at index 0, and the vertical layout then stacks it above the field.
    auto group = std::make_shared<platform::Group>();
    auto layout = std::make_shared<platform::VerticalLayout>();
    layout->setGap(4);
    layout->setHorizontalAlign(platform::HorizontalAlign::Center);
    group->setLayout(layout);
    group->addChild(field);
    return group;
}

std::shared_ptr<platform::Bitmap> caption(const kivora::mobile::EmbeddedAsset& asset, const char* name) {
    auto picture = asset.instantiateBitmap();
    picture->setName(name);
    picture->setSmoothing(true);
    picture->setMouseEnabled(false);
    return picture;
}

} // namespace

// Builds the parts of both themes once. The score panel, the number row and the captions get no
// parent here, because joinedStage() decides by theme where they belong.
LevelCompleteView::LevelCompleteView()
    : m_resultImage(std::make_shared<platform::Bitmap>()),
      m_highScoreImage(SkinAssets::HIGH_SCORE.instantiateBitmap()),
      m_starsDisplayer(std::make_shared<LevelCompleteStarsDisplayer>()),
      m_scoreDisplayer(std::make_shared<LevelCompleteScoreDisplayer>()),
      m_stLevelBonusField(std::make_shared<LMFLabel>()), m_stTimeBonusField(std::make_shared<LMFLabel>()),
      m_stScoreField(std::make_shared<LMFLabel>()),
      m_captions{caption(SkinAssets::LEVEL_BONUS_CAPTION, "levelBonusCaption"),
                 caption(SkinAssets::TIME_BONUS_CAPTION, "timeBonusCaption"),
                 caption(SkinAssets::SCORE_CAPTION, "scoreCaption")},
      m_numberRow(row(40)), m_earnedPowerupGroup(std::make_shared<platform::Group>()),
      m_powerupLabel(std::make_shared<LMFLabel>()), m_buttons(row(20)) {
    setSkinFactory([] { return std::make_shared<LevelCompleteViewSkin>(); });
    m_resultImage->setName("resultImage");
    m_resultImage->setSmoothing(true);
    m_resultImage->setMouseEnabled(false);
    m_highScoreImage->setName("highScoreImage");
    m_highScoreImage->setSmoothing(true);
    m_highScoreImage->setMouseEnabled(false);
    // Stays hidden until playHighScore() shows it, so a result below the best score never displays
    // the mark.
    m_highScoreImage->setVisible(false);
    m_starsDisplayer->setName("levelStarsDisplayer");
    m_scoreDisplayer->setName("scoreDisplayer");
    m_stLevelBonusField->setName("stLevelBonusField");
    m_stTimeBonusField->setName("stTimeBonusField");
    m_stScoreField->setName("stScoreField");
    m_earnedPowerupGroup->setName("earnedPowerupGroup");
    m_earnedPowerupGroup->setVisible(false);
    m_earnedPowerupGroup->addChild(m_powerupLabel);

    m_nextButton = addButton("next_button", "next", CLICK_ID, SoundName::Click, [this] { onNextClick(); });
    m_replayButton =
        addButton("replay_button", "replay", CLICK_ID, SoundName::Click, [this] { onReplayClick(); });
    m_levelsButton =
        addButton("levels_button", "levels", CLICK_ID, SoundName::Click, [this] { onLevelsClick(); });
    m_extraButton =
        addButton("extra_button", "more_games_big", CLICK_ID, SoundName::Click, [this] { onExtraClick(); });
    for (const auto& b : {m_levelsButton, m_replayButton, m_nextButton, m_extraButton})
        m_buttons->addChild(b);
    for (const auto& f : {m_stLevelBonusField, m_stTimeBonusField, m_stScoreField})
        m_numberRow->addChild(column(f));

    // The order of these calls matters: joinedStage() later inserts the score panel into this
    // group at index 2, among these children.
    content()->addChild(m_resultImage);
    content()->addChild(m_starsDisplayer);
    content()->addChild(m_highScoreImage);
    content()->addChild(m_earnedPowerupGroup);
    content()->addChild(m_buttons);
}

LevelCompleteView::~LevelCompleteView() = default;

std::array<std::shared_ptr<LMFLabel>, 4> LevelCompleteView::captionLabels() const {
    return {m_stLevelBonusField, m_stTimeBonusField, m_stScoreField, m_powerupLabel};
}

void LevelCompleteView::inject(platform::BeanContext& context) {
    BeanView::inject(context);
    gameData = context.get<IGameData>();
    levelList = context.get<ILevelList>();
    scaler = context.get<IScaler>();
    rateApp = context.get<IRateAppController>();
    // The labels and the score panel are created by this view itself, so the context is handed on
    // to them here.
    for (const auto& label : {m_stLevelBonusField, m_stTimeBonusField, m_stScoreField, m_powerupLabel})
        label->inject(context);
    m_scoreDisplayer->inject(context);
}

void LevelCompleteView::joinedStage() {
    ResultView::joinedStage();
    // The theme is read once for each joining; the layout and the activation use this stored flag,
    // so they agree with the parts arranged below.
    m_steampunk = SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK;
    readRecord();
    // The theme's parts: the score panel in blue, the row of number fields in steampunk; the
    // captions beside the panel's counters, or each above its field in the row.
    if (m_steampunk) {
        // The parent checks make the swap repeatable: joining again under the same theme moves
        // nothing, and joining under the other one exchanges the panel and the row.
        if (m_scoreDisplayer->parent()) content()->removeChild(m_scoreDisplayer);
        if (!m_numberRow->parent()) content()->addChild(m_numberRow);
    } else {
        if (m_numberRow->parent()) content()->removeChild(m_numberRow);
        // The panel must be back in the content before the caption loop runs, since the loop looks
        // up its child index.
        if (!m_scoreDisplayer->parent()) content()->addChildAt(m_scoreDisplayer, 2);
    }
    // Captions and columns share one order (level bonus, time bonus, score), so caption i belongs
    // to column i of the row.
    for (std::size_t i = 0; i < m_captions.size(); ++i) {
        const auto& picture = m_captions[i];
        auto home =
            m_steampunk
                ? std::static_pointer_cast<platform::DisplayObjectContainer>(m_numberRow->getChildAt(int(i)))
                : std::static_pointer_cast<platform::DisplayObjectContainer>(content());
        if (picture->parent() == home) continue;
        if (auto old = picture->parent()) old->removeChild(picture);
        // In blue each caption goes in directly after the panel: with the panel at 2 the first
        // lands at 3 and is pushed to 4 and then 5 by the next two. In steampunk index 0 puts the
        // caption ahead of its field, which makes it the upper item of the column.
        home->addChildAt(picture, m_steampunk ? 0 : home->getChildIndex(m_scoreDisplayer) + 1);
    }
    // Steampunk draws its caption labels large and plain. They are all on the stage by now, and the
    // screen's injection has just bound their filters, so these are the filters dropped.
    if (m_steampunk) {
        for (const auto& label : captionLabels()) {
            label->setFontSize(int(STEAMPUNK_CAPTION_SIZE));
            label->clearFilters();
        }
    }
    buildEffects();
}

void LevelCompleteView::leftStage() {
    // The notices of effects stopped here must not start star bursts on a screen that has gone.
    m_effectListeners.clear();
    // The power-up and high-score effects play apart from m_regularEffects, so each is stopped by
    // itself. The stars and buttons stages are its children and need no entry. The null check
    // covers effects that were never built.
    for (const std::shared_ptr<platform::Effect>& e :
         std::initializer_list<std::shared_ptr<platform::Effect>>{
             m_regularEffects, m_powerupEffect, m_highScoreEffect, m_highScoreEffectSteampunk,
             m_scoreDisplayer->scoreEffects()})
        if (e) e->stop();
    ResultView::leftStage();
}

// Fills m_record and m_resultIndex together. Only the index is clamped: 0 stars gives index 0, 3
// stars gives 2, and 5 would also give 2, while m_record keeps the count as it came.
void LevelCompleteView::readRecord() {
    const auto* data = dataAs<ViewData>();
    if (data && data->scoreRecord) {
        m_record = *data->scoreRecord;
    } else {
        platform::Log::warning("views", "level complete: no score record, showing an empty result");
        m_record = ScoreRecord{};
    }
    // A star count outside 1 to 3 would pick no picture.
    m_resultIndex = std::clamp(m_record.starsEarned, 1, 3) - 1;
}

// Only prepares the effects; onViewActivate() decides which of them play. Clearing the listeners
// first keeps a rebuild from leaving handlers of the previous set connected.
void LevelCompleteView::buildEffects() {
    m_effectListeners.clear();
    // Blue entrance: the stars panel (with the result picture), then the buttons.
    m_starsSequence = std::make_shared<platform::Parallel>();
    m_starsSequence->addChild(fadeIn(m_resultImage, 400));
    m_starsSequence->addChild(fadeIn(m_starsDisplayer, 500));
    m_starsSequence->addChild(fadeIn(m_scoreDisplayer, 500));
    for (const auto& picture : m_captions)
        m_starsSequence->addChild(fadeIn(picture, 500));
    m_buttonsSequence = std::make_shared<platform::Parallel>();
    m_buttonsSequence->addChild(fadeIn(m_buttons, 400));
    // The two stages run one after the other. The first lasts as long as its longest fade, 500 ms,
    // so the buttons begin to appear at about 500 ms and are fully visible at about 900 ms.
    m_regularEffects = std::make_shared<platform::Sequence>();
    m_regularEffects->addChild(m_starsSequence);
    m_regularEffects->addChild(m_buttonsSequence);
    m_effectListeners +=
        m_starsSequence->addEventListener(platform::EffectEvent::EFFECT_START, [this](platform::Event&) {
            playSound("fx.level_complete_disp_snd", SoundName::Whoosh);
        });
    // Stars and the high-score mark wait for the end of the first stage, when the panel they
    // belong with is opaque. The handler reads m_record when it fires, not when it is built.
    m_effectListeners +=
        m_starsSequence->addEventListener(platform::EffectEvent::EFFECT_END, [this](platform::Event&) {
            m_starsDisplayer->addStars(m_record.starsEarned);
            if (isHighScore()) playHighScore(m_highScoreEffect);
        });
    m_effectListeners +=
        m_buttonsSequence->addEventListener(platform::EffectEvent::EFFECT_START, [this](platform::Event&) {
            playSound("fx.level_complete_btn_snd", SoundName::ButtonEffect2);
        });

    // Kept out of the entrance sequence, so showPowerup() can start it at once and it runs
    // alongside the other effects.
    m_powerupEffect = std::make_shared<platform::Parallel>();
    m_powerupEffect->addChild(fadeIn(m_earnedPowerupGroup, 600));

    m_highScoreEffect = std::make_shared<platform::Parallel>();
    m_highScoreEffect->addChild(fadeIn(m_highScoreImage, 300));
    // Despite the variable's name the mark shrinks, from double size to its normal size, during
    // the same 300 ms as its fade.
    auto grow = std::make_shared<platform::Scale>(m_highScoreImage);
    grow->scaleXFrom = grow->scaleYFrom = 2.0f;
    grow->scaleXTo = grow->scaleYTo = 1.0f;
    grow->setDuration(300);
    m_highScoreEffect->addChild(grow);

    // The steampunk mark fades in without the change of scale, and more slowly.
    m_highScoreEffectSteampunk = std::make_shared<platform::Parallel>();
    m_highScoreEffectSteampunk->addChild(fadeIn(m_highScoreImage, 500));
}

// The index needs no check here: it starts at 0 and readRecord() keeps it between 0 and 2.
const kivora::mobile::EmbeddedAsset& LevelCompleteView::resultSource() const {
    return *IMG_SOURCES[std::size_t(m_resultIndex)];
}

// Matching the stored best counts as a high score too: 900 against a best of 900 gives true.
// Without a current level there is nothing to compare with and the answer is false.
bool LevelCompleteView::isHighScore() const {
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    return record && m_record.score >= record->scoreHighest();
}

void LevelCompleteView::onViewActivate() {
    if (LMFGlobals::restoredFromBackground) {
        // Back from the background: the result stays as shown; only a pending video reward moves on.
        if (LMFGlobals::adsVungle) {
            nextLevel();
            // Cleared after use, so the same reward does not move the player on again at the next
            // return from the background.
            LMFGlobals::adsVungle = false;
        }
        return;
    }
    // A video reward that finished too late for the level to use is dropped here: it must not move
    // the player on by itself after a later trip to the background.
    LMFGlobals::adsVungle = false;
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    // Letter mode is excepted: neither its narration nor the theme music is touched here.
    if (record && record->mode() != LevelConstants::MODE_LETTER) {
        sendSound(SoundEvent::EVENT_STOP, "narration.game_narration");
        sendSound(SoundEvent::EVENT_UNPAUSE, "fx.theme");
    }
    m_extraButtonSrc = EXTRA_BUTTON_UP;
    m_extraButton->setStyle("frameUp", m_extraButtonSrc);
    // A fresh activation allows the rating prompt once more. The background path above returns
    // earlier and so leaves the flag as it was.
    m_adShownFlag = false;

    const auto& source = resultSource();
    m_resultImage->setBundleSource(source.bundle(), source.key());
    playSound("fx.level_complete_victory", SoundName::Victory);

    // Steampunk skips the entrance sequence, so its end handler never fires; the stars and the
    // high-score mark are therefore started directly in this branch.
    if (m_steampunk) {
        m_stLevelBonusField->setText(std::to_string(m_record.levelBonus));
        m_stTimeBonusField->setText(std::to_string(m_record.timeBonus));
        m_stScoreField->setText(std::to_string(m_record.score));
        // The blue branch sets this panel's alpha to 0 before its fade, so full scale and alpha
        // are put back explicitly for a display without an entrance.
        m_starsDisplayer->setScale(1);
        m_starsDisplayer->setAlpha(1);
        m_starsDisplayer->addStars(m_record.starsEarned);
        if (isHighScore()) playHighScore(m_highScoreEffectSteampunk);
        if (m_record.randomPowerupName) {
            m_powerupEarned = *m_record.randomPowerupName;
            m_powerupLabel->setText(m_powerupEarned);
            m_earnedPowerupGroup->setVisible(true);
        }
        return;
    }

    if (m_record.randomPowerupName) {
        m_powerupEarned = *m_record.randomPowerupName;
        m_powerupLabel->setText(m_powerupEarned);
        showPowerup();
    }
    // The panel gets its three numbers before playScoreEffects() is called below.
    m_scoreDisplayer->score = m_record.score;
    m_scoreDisplayer->timeBonus = m_record.timeBonus;
    m_scoreDisplayer->levelBonus = m_record.levelBonus;
    // Hidden until their turn in the entrance.
    for (const std::shared_ptr<platform::DisplayObject>& o :
         std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
             m_resultImage, m_starsDisplayer, m_scoreDisplayer, m_captions[0], m_captions[1], m_captions[2],
             m_buttons})
        o->setAlpha(0);
    // Both are started in the same call and run side by side; leftStage() stops the two of them
    // separately.
    m_regularEffects->play();
    m_scoreDisplayer->playScoreEffects();
}

// The alpha drops to 0 before the fade starts, so the group that has just become visible does not
// flash at full strength.
void LevelCompleteView::showPowerup() {
    m_earnedPowerupGroup->setVisible(true);
    m_earnedPowerupGroup->setAlpha(0);
    m_powerupEffect->play();
}

// The caller picks the effect that suits the theme. The mark is made visible in either case, so a
// null effect still shows it, just without animation.
void LevelCompleteView::playHighScore(const std::shared_ptr<platform::Effect>& effect) {
    m_highScoreImage->setVisible(true);
    if (effect) effect->play();
}

// The view event is sent from the callback, when the gate runs it. The record is captured by
// value, which keeps the level alive for as long as the callback is held.
void LevelCompleteView::sendGameView(const std::shared_ptr<ILevelData>& record) {
    RatingGate::pass(rateApp, [this, record] {
        ViewData data;
        data.levelData = record;
        sendView(ViewEvent::GAME_VIEW, data);
    });
}

// Without game data the level select falls back to image mode.
void LevelCompleteView::sendLevelSelect() {
    ViewData data;
    data.mode = gameData ? gameData->currentRegularMode() : LevelConstants::MODE_IMAGE;
    sendView(ViewEvent::LEVEL_SELECT_VIEW, data);
}

// Tries the outcomes in order: level select when no level is known, the promo end screen after a
// promotional level, the rating prompt, the next level, and the level select again when no next
// level is found.
void LevelCompleteView::nextLevel() {
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    // Past this test gameData is set as well, because a record can only have come from it; the
    // lines below use it unchecked.
    if (!record || !levelList) {
        platform::Log::warning("views", "level complete: no played level, going to the level select");
        sendLevelSelect();
        return;
    }
    if (record->isPromo()) {
        ViewData data;
        data.state = GlobalConstants::PROMO_STATE_PLAY_FULL;
        data.promoNum = LMFGlobals::currentPromoNum;
        sendView(ViewEvent::PROMO_END_VIEW, data);
        return;
    }
    // Take 60 levels per mode, 40 of them existing, and 5 promotional ones. After level 40, n is
    // 41, which lies in the gap and becomes 61, the first promotional id. An n above 65 is never
    // looked up, so the candidate stays null and the level select opens.
    int n = record->id() + 1;
    // Past the levels that exist the story ends; the promotional levels follow.
    if (n > levelList->actualLevelsPerMode() && n <= levelList->levelsPerMode())
        n = levelList->levelsPerMode() + 1;
    std::shared_ptr<ILevelData> candidate;
    if (n <= levelList->levelsPerMode() + levelList->promoLevelsPerMode())
        candidate = levelList->getLevelData(n, gameData->currentRegularMode());
    // After level 5 the first press opens the rating popup and stays on this screen. The flag is
    // then set, so the next press goes on to level 6.
    if (candidate && record->id() == RATE_PROMPT_LEVEL && !m_adShownFlag) {
        m_adShownFlag = true;
        PopupRegistry::open(PopupId::RatePopup);
        return;
    }
    if (candidate) {
        sendGameView(candidate);
        return;
    }
    sendLevelSelect();
}

void LevelCompleteView::onNextClick() {
    nextLevel();
}

// With no current level the click is logged and the screen stays as it is.
void LevelCompleteView::onReplayClick() {
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    if (!record) {
        platform::Log::warning("views", "level complete: no played level to replay");
        return;
    }
    sendGameView(record);
}

void LevelCompleteView::onLevelsClick() {
    sendLevelSelect();
}

void LevelCompleteView::onExtraClick() {
    kivora::mobile::FGEvents::click("More Games");
    ActionData data;
    // shared_from_this() needs the view to be owned by a shared_ptr already, so this handler must
    // not run during construction.
    data.parent = shared_from_this();
    ActionEvent e(ActionEvent::GET_MORE_GAMES, data);
    dispatch(e);
}

// Sizes and places the parts of both themes, even those currently without a parent. Only the
// captions, the height of the buttons and the place of the power-up depend on the theme.
void LevelCompleteView::updateDisplayList(float width, float height) {
    ResultView::updateDisplayList(width, height);
    const float areaW = content()->width(), areaH = content()->height();
    auto place = [](const std::shared_ptr<platform::DisplayObject>& o, float x, float y) {
        o->setPosition(x, y);
    };
    const float imgW = m_resultImage->measuredWidth(), imgH = m_resultImage->measuredHeight();
    m_resultImage->setSize(imgW, imgH);
    place(m_resultImage, (areaW - imgW) / 2, 0);
    m_starsDisplayer->setActualSize(LevelCompleteStarsDisplayer::PANEL_WIDTH,
                                    LevelCompleteStarsDisplayer::PANEL_HEIGHT);
    place(m_starsDisplayer, areaW * 0.05f, imgH + 10);
    m_scoreDisplayer->setActualSize(LevelCompleteScoreDisplayer::PANEL_WIDTH,
                                    LevelCompleteScoreDisplayer::PANEL_HEIGHT);
    // The panel ends at 95 percent of the width, mirroring the stars panel that starts at 5
    // percent, and its top sits 30 lower than that panel's.
    const float panelX = areaW * 0.95f - LevelCompleteScoreDisplayer::PANEL_WIDTH, panelY = imgH + 40;
    place(m_scoreDisplayer, panelX, panelY);
    // In steampunk the captions are children of the row's columns, whose vertical layout places
    // them, so positions set by hand would be in the wrong coordinates.
    if (!m_steampunk) {
        // A column left of the counters, each caption level with its own. The counters keep room for
        // five digits; the column stays clear of the stars panel on a 4:3 screen too.
        const float column = panelX + LevelCompleteScoreDisplayer::PANEL_WIDTH - COUNTER_ROOM;
        // Captions are aligned by their right edge and centred on their row: with a row centre of
        // 50 and a caption 30 high, its top lies 35 below the panel's top.
        for (std::size_t i = 0; i < m_captions.size(); ++i) {
            const auto& picture = m_captions[i];
            const float w = picture->measuredWidth(), h = picture->measuredHeight();
            picture->setSize(w, h);
            place(picture, column - w, panelY + m_scoreDisplayer->rowCentre(int(i)) - h / 2);
        }
    }
    const float hsW = m_highScoreImage->measuredWidth(), hsH = m_highScoreImage->measuredHeight();
    m_highScoreImage->setSize(hsW, hsH);
    place(m_highScoreImage, areaW * 0.95f - hsW, 0);
    // From the bottom up: the steampunk row of captioned numbers, the buttons, the power-up won.
    const float nw = m_numberRow->preferredWidth(), nh = m_numberRow->preferredHeight();
    m_numberRow->setActualSize(nw, nh);
    // For an area 600 high with a row of 100, buttons of 60 and a power-up of 40, steampunk stacks
    // them at 490, 420 and 372. Blue ignores the row: its buttons stand at 520, and the power-up's
    // lower edge is at 420.
    const float rowY = areaH - nh - 10;
    place(m_numberRow, (areaW - nw) / 2, rowY);
    const float bw = m_buttons->preferredWidth(), bh = m_buttons->preferredHeight();
    m_buttons->setActualSize(bw, bh);
    const float buttonsY = m_steampunk ? rowY - bh - 10 : areaH - bh - 20;
    place(m_buttons, (areaW - bw) / 2, buttonsY);
    m_powerupLabel->setActualSize(m_powerupLabel->preferredWidth(), m_powerupLabel->preferredHeight());
    const float pw = m_earnedPowerupGroup->preferredWidth(), ph = m_earnedPowerupGroup->preferredHeight();
    m_earnedPowerupGroup->setActualSize(pw, ph);
    if (m_steampunk)
        place(m_earnedPowerupGroup, (areaW - pw) / 2, buttonsY - ph - 8);
    else
        place(m_earnedPowerupGroup, areaW * 0.95f - pw, areaH * 0.70f - ph);
}

} // namespace kivora::lumenfind
