#pragma once
// The one game-data fake of the screen, popup and label tests: it holds the current level, its record
// and mode, the sound switches, and the stars earned (announcing their change, as the labels listen
// for it); everything else is fixed.

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "platform/events/Event.h"
#include "platform/inject/Bean.h"

#include <memory>
#include <vector>

namespace kivora::lumenfind::test {

class FakeGameData : public IGameData, public platform::Bean {
public:
    std::shared_ptr<ILevel> currentLevel() const override { return m_level; }
    void setCurrentLevel(std::shared_ptr<ILevel> level) override { m_level = std::move(level); }
    std::shared_ptr<ILevelData> currentLevelData() const override { return m_data; }
    void setCurrentLevelData(std::shared_ptr<ILevelData> data) override { m_data = std::move(data); }
    int currentRegularMode() const override { return m_mode; }
    void setCurrentRegularMode(int mode) override { m_mode = mode; }
    int starsEarned() const override { return m_stars; }
    void setStarsEarned(int stars) override {
        m_stars = stars;
        platform::Event e(STARS_EARNED_CHANGE);
        dispatchEvent(e);
    }
    int longestWordLen() const override { return 0; }
    void setLongestWordLen(int) override {}
    bool music() const override { return m_music; }
    void setMusic(bool on) override { m_music = on; }
    bool fx() const override { return m_fx; }
    void setFx(bool on) override { m_fx = on; }
    const std::vector<unsigned>& version() const override { return m_version; }

private:
    std::shared_ptr<ILevel> m_level;
    std::shared_ptr<ILevelData> m_data;
    int m_mode = 0;
    int m_stars = 0;
    bool m_music = true;
    bool m_fx = true;
    std::vector<unsigned> m_version{1, 0, 0};
};

} // namespace kivora::lumenfind::test
