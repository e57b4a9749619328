#pragma once
// One play of one level in one mode: clock, taps, misses, combo, sought set, hints, power-ups,
// and the result with the saved progress. What the player should be offered (the power-up offer,
// the too-hard popup, the found word) is announced on the level as due; the play screen opens it.

#include "kivora/lumenfind/events/ScoreRecord.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/level/ILevelScene.h"
#include "kivora/lumenfind/level/LevelListener.h"
#include "kivora/lumenfind/level/PlayState.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "platform/inject/Bean.h"
#include "platform/timing/Timer.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class RuntimeFacts;
}

namespace kivora::lumenfind {

class IGameData;
class ILevelList;
class IPlayerProgress;
class PowerupData;

class Level : public ILevel, public platform::Bean, public std::enable_shared_from_this<Level> {
public:
    static constexpr int CLOCK_STEP = 1000;
    static constexpr int IDLE_TICKS_FOR_OFFER = 20;
    static constexpr int MISSES_PER_PENALTY = 4;
    static constexpr double MIN_HIT_SIZE = 50;

    explicit Level(std::shared_ptr<ILevelData> data);
    ~Level() override;

    void inject(platform::BeanContext& context) override;

    void init(const std::shared_ptr<platform::DisplayObjectContainer>& container) override;
    // The same start over any picture area (tests give a scene without a display tree).
    void initWithScene(std::shared_ptr<ILevelScene> scene);
    void ready() override;
    void pause() override;
    void resume() override;
    void complete() override;
    void fail() override {}
    void destroy() override;

    void setActive(bool value) override { m_active = value; }
    bool active() const override { return m_active; }
    bool isPaused() const override { return m_isPaused; }
    bool popupActive() const override { return m_popupActive; }
    void setPopupActive(bool value) override { m_popupActive = value; }
    int timeCurrent() const override { return m_timeCurrent; }
    void setTimeCurrent(int value) override;
    int timeTotal() const override;
    std::shared_ptr<ILevelData> data() const override { return m_data; }
    void setData(std::shared_ptr<ILevelData> value) override;
    int score() const override { return m_score; }
    void setScore(int value) override;
    int objectsFound() const override { return m_objectsFound; }
    void setObjectsFound(int value) override;
    int objectsTotal() const override { return m_objectsTotal; }
    int comboMultiplier() const override { return m_comboMultiplier; }
    void setComboMultiplier(int value) override;

    std::optional<std::string> checkHit(double x, double y) override;
    void showHint() override;
    void usePowerUp(const std::string& id,
                    const std::optional<PowerupParams>& params = std::nullopt) override;
    void endPowerUp(const std::string& id) override;
    void useFreeHint() override;
    PowerupPress pressPowerUp(const std::string& id) override;
    void chooseForLocator(const std::string& objectId) override;
    const std::vector<std::string>& activePowerups() const override { return m_activePowerups; }
    const std::string& locatedObjectId() const override { return m_locatedObjectId; }

    // Drops every subscription the level holds.
    void removeAllListeners();

    // The draw behind the three-star power-up, uniform in [0, 1) (tests fix it).
    void setRandomSource(std::function<double()> random) { m_random = std::move(random); }

    // Read by tests and the play screen's panels.
    int popTimer() const { return m_popTimer; }
    int easyTimer() const { return m_play.easyTimer(); }
    int hintShownTime() const { return m_hintShownTime; }
    int comboTime() const { return m_comboTime; }
    int freezePowerTime() const { return m_freezePowerTime; }
    double backgroundScale() const { return m_backgroundScale; }
    bool clockRunning() const { return m_levelTimer.running(); }
    // The helps used in this play and what they lead to.
    const PlayState& playState() const { return m_play; }
    PlayState& playState() { return m_play; }

private:
    // fn(level, event, subscription id); the id ends that one subscription.
    template <typename F> int listen(platform::EventDispatcher& target, const std::string& type, F&& fn);
    void stopListening(const void* target, const std::string& type);
    void stopListening(int id);
    bool isActivePowerup(const std::string& id) const;
    // A press of that power-up would only repeat what runs (a locator still choosing may be asked
    // for again).
    bool pressWouldRepeat(const std::string& id) const;
    // usePowerUp, spending the count where the power-up takes effect when the player asked for it.
    void startPowerUp(const std::string& id, const std::optional<PowerupParams>& params, bool spend);
    void onBackgroundFailed();

    void onBackgroundReady(double width, double height);
    void onObjectReady(const std::shared_ptr<IHiddenObject>& object);
    void onObjectRevealed(const std::shared_ptr<IHiddenObject>& object);
    void onTick();
    void formFirstSet();
    void refillSet(const std::shared_ptr<IHiddenObject>& found);
    std::shared_ptr<IHiddenObject> firstSeekable() const;
    void hintObject(const std::shared_ptr<IHiddenObject>& object, const char* powerupToEnd);
    bool allObjectsFound() const;
    void sendHintSound(const std::string& objectId);

    // The result of the play from its clock and its points; changes nothing.
    ScoreRecord computeResult() const;
    // The record's bests and the game's star total rise to the result.
    void raiseBests(const ScoreRecord& result);
    // A three-star finish wins one power-up drawn at random; its name goes into the result.
    void grantRandomPowerup(ScoreRecord& result);
    void saveProgress();

    void sendOnLevel(const char* type, std::any data = {});
    void sendOnBus(const char* type, std::any data = {});
    bool hasBus() const;

    std::shared_ptr<ILevelData> m_data;
    // Weak: the game data keeps the current level, and the catalogue keeps the game data, so strong
    // links back would never be freed.
    std::weak_ptr<IGameData> m_gameData;
    std::weak_ptr<ILevelList> m_levelList;
    std::shared_ptr<PowerupData> m_powerupData;
    std::shared_ptr<IPlayerProgress> m_progress;
    std::shared_ptr<const platform::RuntimeFacts> m_facts;

    bool m_active = false;
    bool m_isPaused = false;
    bool m_popupActive = false;
    int m_timeCurrent = 0;
    int m_score = 0;
    int m_objectsFound = 0;
    int m_objectsTotal = 0;
    int m_comboMultiplier = 1;
    std::vector<std::string> m_activePowerups;
    int m_hintShownTime = 0;
    bool m_hintNothingShown = false;
    int m_errorCounter = 0;
    int m_freezePowerTime = 0;
    int m_comboTime = 10000;
    int m_popTimer = 0;
    PlayState m_play;
    double m_backgroundScale = 1;
    int m_objectsLoaded = 0;
    platform::Timer m_levelTimer{CLOCK_STEP};
    std::vector<LevelListener> m_listeners;
    int m_lastListenerId = 0;
    // The object the running locator points at; empty while choosing or idle.
    std::string m_locatedObjectId;
    std::shared_ptr<ILevelScene> m_scene;

    // Ends the clock's effect once the failure is reported or the level is destroyed.
    bool m_failed = false;
    bool m_completed = false;
    bool m_destroyed = false;
    bool m_readyDone = false;
    std::function<double()> m_random;
};

} // namespace kivora::lumenfind
