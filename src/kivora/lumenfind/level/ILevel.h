#pragma once
// One play of one level in one mode, as the screens, popups and handlers see it.

#include "platform/events/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DisplayObjectContainer;
}

namespace kivora::lumenfind {

class ILevelData;

// Extra arguments of usePowerUp: the object chosen for the locator.
struct PowerupParams {
    std::string objectId;
};

// What the play made of a press of a power-up button.
enum class PowerupPress {
    Started,        // begun (the locator: choosing), counted as a help used
    AlreadyRunning, // nothing more: it runs already
    NoneLeft,       // no count left: the player is offered more
    NotTaken,       // the play is not running
};

class ILevel : public platform::EventDispatcher {
public:
    static constexpr const char* LEVEL_DATA_CHANGE = "levelDataChange";
    static constexpr const char* TIME_CURRENT_CHANGE = "timeCurrentChange";
    static constexpr const char* SCORE_CHANGE = "scoreChange";
    static constexpr const char* OBJECTS_FOUND_CHANGE = "objectsFoundChange";
    static constexpr const char* COMBO_MULTIPLIER_CHANGE = "comboMultiplierChange";

    // Starts the play in the given picture area (its maximum size bounds the background).
    virtual void init(const std::shared_ptr<platform::DisplayObjectContainer>& container) = 0;
    virtual void ready() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void complete() = 0;
    virtual void fail() = 0;
    // Ends the play; safe to call again.
    virtual void destroy() = 0;

    virtual void setActive(bool value) = 0;
    virtual bool active() const = 0;
    virtual bool isPaused() const = 0;
    virtual bool popupActive() const = 0;
    virtual void setPopupActive(bool value) = 0;
    virtual int timeCurrent() const = 0;
    virtual void setTimeCurrent(int value) = 0;
    virtual int timeTotal() const = 0;
    virtual std::shared_ptr<ILevelData> data() const = 0;
    virtual void setData(std::shared_ptr<ILevelData> value) = 0;
    virtual int score() const = 0;
    virtual void setScore(int value) = 0;
    virtual int objectsFound() const = 0;
    virtual void setObjectsFound(int value) = 0;
    virtual int objectsTotal() const = 0;
    virtual int comboMultiplier() const = 0;
    virtual void setComboMultiplier(int value) = 0;

    // A tap in the picture area: the found object's id, nothing for a plain miss, or the
    // penalised-miss code.
    virtual std::optional<std::string> checkHit(double x, double y) = 0;
    virtual void showHint() = 0;
    virtual void usePowerUp(const std::string& id,
                            const std::optional<PowerupParams>& params = std::nullopt) = 0;
    virtual void endPowerUp(const std::string& id) = 0;

    // The player's helps, as the side panel passes them on. Each counts as a help used in this
    // play, and the play spends the power-up counts itself.
    virtual void useFreeHint() = 0;
    virtual PowerupPress pressPowerUp(const std::string& id) = 0;
    // The object chosen for a running locator: the locator points at it and is spent.
    virtual void chooseForLocator(const std::string& objectId) = 0;
    virtual const std::vector<std::string>& activePowerups() const = 0;
    // The object a running locator points at; empty while the player is still choosing, or when
    // no locator runs.
    virtual const std::string& locatedObjectId() const {
        static const std::string none;
        return none;
    }
};

} // namespace kivora::lumenfind
