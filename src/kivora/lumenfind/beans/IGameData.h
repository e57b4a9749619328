#pragma once
// The game state every screen shares: the running level and its record, the chosen mode, the star
// total and the two sound switches.

#include "platform/events/EventDispatcher.h"

#include <memory>
#include <vector>

namespace kivora::lumenfind {

class ILevel;
class ILevelData;

class IGameData : public platform::EventDispatcher {
public:
    static constexpr const char* CURRENT_LEVEL_CHANGE = "currentLevelChange";
    static constexpr const char* CURRENT_LEVEL_DATA_CHANGE = "currentLevelDataChange";
    static constexpr const char* STARS_EARNED_CHANGE = "starsEarnedChange";

    virtual std::shared_ptr<ILevel> currentLevel() const = 0;
    virtual void setCurrentLevel(std::shared_ptr<ILevel> level) = 0;

    virtual std::shared_ptr<ILevelData> currentLevelData() const = 0;
    virtual void setCurrentLevelData(std::shared_ptr<ILevelData> data) = 0;

    // 0 image, 1 word, 2 letter.
    virtual int currentRegularMode() const = 0;
    virtual void setCurrentRegularMode(int mode) = 0;

    virtual int starsEarned() const = 0;
    virtual void setStarsEarned(int stars) = 0;

    virtual int longestWordLen() const = 0;
    virtual void setLongestWordLen(int length) = 0;

    // Narration switch.
    virtual bool music() const = 0;
    virtual void setMusic(bool on) = 0;

    // Sound-effects switch.
    virtual bool fx() const = 0;
    virtual void setFx(bool on) = 0;

    // The application's version number, one entry per "."-separated part.
    virtual const std::vector<unsigned>& version() const = 0;
};

} // namespace kivora::lumenfind
