#pragma once
// The level-complete screen's three counters (level bonus, time bonus, score), counted up together
// after the tick sound.

#include "kivora/lumenfind/sound/SoundName.h"
#include "platform/inject/Bean.h"
#include "platform/timing/Clock.h"
#include "platform/ui/Group.h"

#include <memory>

namespace platform {
class Parallel;
}

namespace kivora::lumenfind {

class LMFLabel;

class LevelCompleteScoreDisplayer : public platform::Group, public platform::Bean {
public:
    static constexpr float PANEL_WIDTH = 415;
    static constexpr float PANEL_HEIGHT = 195;
    static constexpr platform::TimeMs COUNT_MS = 1500;
    static constexpr const char* TICK_ID = "fx.level_complete_tick";
    static constexpr SoundName TICK_SOUND = SoundName::ScoreTick;

    LevelCompleteScoreDisplayer();
    ~LevelCompleteScoreDisplayer() override;

    void inject(platform::BeanContext& context) override;

    int levelBonus = 0;
    int timeBonus = 0;
    int score = 0;

    // The middle of a counter's row (0: level bonus, 1: time bonus, 2: score), from the panel's top;
    // the screen sets each caption level with its counter.
    float rowCentre(int row) const { return height() / 3 * (float(row) + 0.5f); }

    // The tick sound, then the three counters from 0 up to the fields.
    void playScoreEffects();

    const std::shared_ptr<LMFLabel>& levelBonusLabel() const { return m_levelBonusLabel; }
    const std::shared_ptr<LMFLabel>& timeBonusLabel() const { return m_timeBonusLabel; }
    const std::shared_ptr<LMFLabel>& scoreLabel() const { return m_scoreLabel; }
    const std::shared_ptr<platform::Parallel>& scoreEffects() const { return m_scoreEffects; }

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<LMFLabel> m_levelBonusLabel;
    std::shared_ptr<LMFLabel> m_timeBonusLabel;
    std::shared_ptr<LMFLabel> m_scoreLabel;
    std::shared_ptr<platform::Parallel> m_scoreEffects;
};

} // namespace kivora::lumenfind
