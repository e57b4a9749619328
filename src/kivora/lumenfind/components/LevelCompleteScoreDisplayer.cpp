/*
 * Shows three numbers in rows and runs them up from zero together. The screen fills the public
 * fields first and then calls playScoreEffects, which copies them into a new set of animations.
 * The same three labels serve the constructor, injection, counting and layout, always in the order
 * bonus, time, score, which is also the row order.
 */
#include "kivora/lumenfind/components/LevelCompleteScoreDisplayer.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "platform/effects/Animate.h"
#include "platform/effects/Parallel.h"

namespace kivora::lumenfind {

LevelCompleteScoreDisplayer::LevelCompleteScoreDisplayer()
    : m_levelBonusLabel(std::make_shared<LMFLabel>()), m_timeBonusLabel(std::make_shared<LMFLabel>()),
      m_scoreLabel(std::make_shared<LMFLabel>()), m_scoreEffects(std::make_shared<platform::Parallel>()) {
    setWidth(PANEL_WIDTH);
    setHeight(PANEL_HEIGHT);
    m_levelBonusLabel->setName("levelBonusLabel");
    m_timeBonusLabel->setName("timeBonusLabel");
    m_scoreLabel->setName("scoreLabel");
    // A starting text of "0" gives each label a size to lay out before any count runs.
    for (const auto& label : {m_levelBonusLabel, m_timeBonusLabel, m_scoreLabel})
        label->setValue(0);
}

LevelCompleteScoreDisplayer::~LevelCompleteScoreDisplayer() = default;

void LevelCompleteScoreDisplayer::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    // The labels are handed the context here so that each can take its scaler from it.
    for (const auto& label : {m_levelBonusLabel, m_timeBonusLabel, m_scoreLabel})
        label->inject(context);
}

void LevelCompleteScoreDisplayer::createChildren() {
    platform::Group::createChildren();
    addChild(m_levelBonusLabel);
    addChild(m_timeBonusLabel);
    addChild(m_scoreLabel);
}

void LevelCompleteScoreDisplayer::playScoreEffects() {
    SoundEvent tick(SoundEvent::EVENT_PLAY, TICK_ID, TICK_SOUND);
    dispatch(tick);
    // Made anew at each call, so the counters always run to the fields set last.
    m_scoreEffects->stop();
    // The old run is stopped before it is replaced; otherwise two runs could write to the same
    // labels.
    m_scoreEffects = std::make_shared<platform::Parallel>();
    // The targets are copied here, so changing a field during a count has no effect until the next
    // call.
    const std::pair<std::shared_ptr<LMFLabel>, int> counters[] = {
        {m_levelBonusLabel, levelBonus}, {m_timeBonusLabel, timeBonus}, {m_scoreLabel, score}};
    for (const auto& [label, to] : counters) {
        std::weak_ptr<LMFLabel> weak = label;
        auto count = std::make_shared<platform::Animate>(
            [weak](double v) {
                // setValue rounds each step, so 600.4 on the way to 1200 shows as "600".
                if (auto l = weak.lock()) l->setValue(v);
            },
            0.0, double(to));
        count->setOwner(label);
        // One duration for all three makes them finish together, however far each has to count.
        count->setDuration(COUNT_MS);
        m_scoreEffects->addChild(count);
    }
    m_scoreEffects->play();
}

void LevelCompleteScoreDisplayer::updateDisplayList(float width, float height) {
    platform::Group::updateDisplayList(width, height);
    // One row per counter, right-aligned beside the caption pictures of the screen.
    int row = 0;
    for (const auto& label : {m_levelBonusLabel, m_timeBonusLabel, m_scoreLabel}) {
        const float w = label->preferredWidth(), h = label->preferredHeight();
        label->setActualSize(w, h);
        // Example at 415 by 195: a label 100 wide and 40 high in row 0 has its centre at 65 * 0.5
        // = 32.5, so it stands at x 315, y 12.5.
        label->setPosition(width - w, rowCentre(row) - h / 2);
        ++row;
    }
}

} // namespace kivora::lumenfind
