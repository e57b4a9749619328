#pragma once
// The screen after every object of a level was found: the result picture, bonuses, score, stars,
// the high-score mark and the power-up won; on to the next level, a replay, the level select or
// more games. Replay and next go through the rating gate.

#include "kivora/lumenfind/events/ScoreRecord.h"
#include "kivora/lumenfind/views/ResultView.h"

#include <array>

namespace platform {
class Bitmap;
class Effect;
class Parallel;
class Sequence;
} // namespace platform

namespace kivora::mobile {
class EmbeddedAsset;
}

namespace kivora::lumenfind {

class IGameData;
class ILevelData;
class ILevelList;
class IRateAppController;
class IScaler;
class LMFLabel;
class LevelCompleteScoreDisplayer;
class LevelCompleteStarsDisplayer;

class LevelCompleteView : public ResultView {
public:
    static constexpr const char* CLICK_ID = "fx.level_complete_click";
    static constexpr const char* EXTRA_BUTTON_UP = "more_games_big_up";
    static constexpr int RATE_PROMPT_LEVEL = 5;
    static constexpr float STEAMPUNK_CAPTION_SIZE = 52;
    // Blue: the width the score panel's counters keep to the right of the captions.
    static constexpr float COUNTER_ROOM = 180;

    LevelCompleteView();
    ~LevelCompleteView() override;

    void inject(platform::BeanContext& context) override;

    void onNextClick();
    void onReplayClick();
    void onLevelsClick();
    void onExtraClick();
    // The next button's rule (also run on the return from the background after a video reward).
    void nextLevel();

    // The play's result (a default record, logged, when the screen came without one).
    const ScoreRecord& scoreRecord() const { return m_record; }
    // No field of this class holds a high-score flag, so the answer comes from the call itself,
    // unlike the power-up name below, which is stored.
    bool isHighScore() const;
    const std::string& powerupEarned() const { return m_powerupEarned; }
    // The result picture shown (by stars earned).
    const kivora::mobile::EmbeddedAsset& resultSource() const;

    const std::shared_ptr<platform::Bitmap>& resultImage() const { return m_resultImage; }
    const std::shared_ptr<platform::Bitmap>& highScoreImage() const { return m_highScoreImage; }
    const std::shared_ptr<LevelCompleteStarsDisplayer>& levelStarsDisplayer() const {
        return m_starsDisplayer;
    }
    const std::shared_ptr<LevelCompleteScoreDisplayer>& scoreDisplayer() const { return m_scoreDisplayer; }
    const std::shared_ptr<LMFLabel>& stLevelBonusField() const { return m_stLevelBonusField; }
    const std::shared_ptr<LMFLabel>& stTimeBonusField() const { return m_stTimeBonusField; }
    const std::shared_ptr<LMFLabel>& stScoreField() const { return m_stScoreField; }
    const std::shared_ptr<platform::Group>& earnedPowerupGroup() const { return m_earnedPowerupGroup; }
    const std::shared_ptr<LMFLabel>& powerupLabel() const { return m_powerupLabel; }
    // The caption words of the level bonus, time bonus and score, in that order: beside the score
    // panel's counters in blue, each above its number field in the steampunk row.
    const std::array<std::shared_ptr<platform::Bitmap>, 3>& captions() const { return m_captions; }
    // The labels the steampunk theme draws plain at STEAMPUNK_CAPTION_SIZE: the number fields and
    // the power-up's name.
    std::array<std::shared_ptr<LMFLabel>, 4> captionLabels() const;
    const std::shared_ptr<platform::Sequence>& regularEffects() const { return m_regularEffects; }

    // None of these has an initializer here, so they are null until something assigns them; code
    // that may run before inject has to allow for that.
    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<ILevelList> levelList;
    std::shared_ptr<IScaler> scaler;
    std::shared_ptr<IRateAppController> rateApp;

protected:
    void onViewActivate() override;
    void joinedStage() override;
    void leftStage() override;
    void updateDisplayList(float width, float height) override;

private:
    void readRecord();
    void buildEffects();
    void showPowerup();
    // The effect is passed in, so the caller chooses between the two high-score effects kept
    // below.
    void playHighScore(const std::shared_ptr<platform::Effect>& effect);
    // The level to open comes from the caller, so one sender can serve a replay as well as a step
    // to another level.
    void sendGameView(const std::shared_ptr<ILevelData>& record);
    void sendLevelSelect();

    // Default-constructed with the screen, so scoreRecord() has an object to refer to even before
    // a record is read.
    ScoreRecord m_record;
    bool m_steampunk = false;
    bool m_adShownFlag = false;
    std::string m_powerupEarned;
    std::string m_extraButtonSrc;
    int m_resultIndex = 0;

    std::shared_ptr<platform::Bitmap> m_resultImage;
    std::shared_ptr<platform::Bitmap> m_highScoreImage;
    std::shared_ptr<LevelCompleteStarsDisplayer> m_starsDisplayer;
    std::shared_ptr<LevelCompleteScoreDisplayer> m_scoreDisplayer;
    std::shared_ptr<LMFLabel> m_stLevelBonusField;
    std::shared_ptr<LMFLabel> m_stTimeBonusField;
    std::shared_ptr<LMFLabel> m_stScoreField;
    std::array<std::shared_ptr<platform::Bitmap>, 3> m_captions;
    std::shared_ptr<platform::Group> m_numberRow;
    std::shared_ptr<platform::Group> m_earnedPowerupGroup;
    std::shared_ptr<LMFLabel> m_powerupLabel;
    std::shared_ptr<platform::Group> m_buttons;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_nextButton;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_replayButton;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_levelsButton;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_extraButton;

    // The effects are members so that they can still be reached after the method that built them
    // has returned.
    std::shared_ptr<platform::Sequence> m_regularEffects;
    std::shared_ptr<platform::Parallel> m_starsSequence;
    std::shared_ptr<platform::Parallel> m_buttonsSequence;
    std::shared_ptr<platform::Parallel> m_powerupEffect;
    std::shared_ptr<platform::Parallel> m_highScoreEffect;
    std::shared_ptr<platform::Parallel> m_highScoreEffectSteampunk;
    // As the last member it is destroyed first, while this object still holds the effects above.
    // Keep it below them.
    platform::ConnectionBag m_effectListeners;
};

} // namespace kivora::lumenfind
