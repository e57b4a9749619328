/*
 * Stands in for a running level with a few flags and counters: pausing, resuming and tearing down
 * leave counts that a test reads directly, while the active, paused and popup flags and the level
 * data answer what was last set. The remaining calls do nothing or return fixed values.
 */
#pragma once
// A level that only records what the handlers do to it.

#include "kivora/lumenfind/level/ILevel.h"
#include "platform/inject/Bean.h"

namespace kivora::lumenfind::test {

class FakeLevel : public ILevel, public platform::Bean {
public:
    void init(const std::shared_ptr<platform::DisplayObjectContainer>&) override {}
    void ready() override {}
    // Repeated calls all count, but the flag does not nest: after two pauses and one resume,
    // pauses is 2 and isPaused() is false.
    void pause() override {
        m_paused = true;
        ++pauses;
    }
    void resume() override {
        m_paused = false;
        ++resumes;
    }
    void complete() override {}
    void fail() override {}
    // Leaves the paused and popup flags and the data as they were.
    void destroy() override {
        ++destroys;
        m_active = false;
    }
    // Counted apart from destroy() and leaves the level active.
    void preDestroy() override { ++tearDowns; }
    void setActive(bool value) override { m_active = value; }
    bool active() const override { return m_active; }
    bool isPaused() const override { return m_paused; }
    bool popupActive() const override { return m_popup; }
    void setPopupActive(bool value) override { m_popup = value; }
    int timeCurrent() const override { return 0; }
    void setTimeCurrent(int) override {}
    int timeTotal() const override { return 0; }
    std::shared_ptr<ILevelData> data() const override { return m_data; }
    void setData(std::shared_ptr<ILevelData> value) override { m_data = std::move(value); }
    int score() const override { return 0; }
    // The value is dropped: after setScore(50), score() still returns 0.
    void setScore(int) override {}
    int objectsFound() const override { return 0; }
    void setObjectsFound(int) override {}
    int objectsTotal() const override { return 0; }
    int comboMultiplier() const override { return 1; }
    void setComboMultiplier(int) override {}
    std::optional<std::string> checkHit(double, double) override { return std::nullopt; }
    void showHint() override {}
    void usePowerUp(const std::string&, const std::optional<PowerupParams>&) override {}
    void endPowerUp(const std::string&) override {}
    void useFreeHint() override {}
    PowerupPress pressPowerUp(const std::string&) override { return PowerupPress::NotTaken; }
    void chooseForLocator(const std::string&) override {}
    // The reference is to a member, so it must not outlive the level.
    const std::vector<std::string>& activePowerups() const override { return m_powerups; }

    int destroys = 0;
    int tearDowns = 0;
    int pauses = 0;
    int resumes = 0;

private:
    // True from construction, since init() and ready() do nothing here.
    bool m_active = true;
    bool m_paused = false;
    bool m_popup = false;
    // Null until setData() is called.
    std::shared_ptr<ILevelData> m_data;
    std::vector<std::string> m_powerups;
};

} // namespace kivora::lumenfind::test
