#pragma once
// One level in one mode: what its tile shows, what the play screen loads, its bests and its locks.

#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "platform/events/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kivora::lumenfind {

class ILevelData : public platform::EventDispatcher {
public:
    static constexpr const char* OBJECTS_CHANGE = "levelDataObjectsChange";
    static constexpr const char* CURRENT_SET_CHANGE = "levelDataCurrentSetChange";

    virtual int id() const = 0;
    virtual const std::string& displayName() const = 0;
    virtual const std::string& backgroundSrc() const = 0;
    virtual const std::string& soundSrc() const = 0;
    virtual bool isPromo() const = 0;
    virtual const std::string& skinState() const = 0;
    virtual int mode() const = 0;
    virtual int pointsCorrect() const = 0;
    virtual int pointsWrong() const = 0;
    virtual const std::string& levelName() const = 0;
    virtual int timeTotal() const = 0;

    virtual const HiddenObjectList& objects() const = 0;
    virtual void setObjects(HiddenObjectList objects) = 0;
    // The objects sought now; empty before the first play, null once a play has ended.
    virtual const std::optional<HiddenObjectList>& currentSet() const = 0;
    virtual void setCurrentSet(std::optional<HiddenObjectList> set) = 0;
    // Replaces one slot of the current set in place (the refill), without the change notice.
    virtual void setCurrentSetSlot(std::size_t index, std::shared_ptr<IHiddenObject> object) = 0;

    // Intro pages in order; null when the level has none.
    virtual const std::optional<std::vector<std::string>>& intro() const = 0;

    virtual int scoreHighest() const = 0;
    virtual void setScoreHighest(int value) = 0;
    virtual int starsEarnedHighest() const = 0;
    virtual void setStarsEarnedHighest(int value) = 0;
    virtual bool lockedImageMode() const = 0;
    virtual void setLockedImageMode(bool value) = 0;
    virtual bool lockedWordMode() const = 0;
    virtual void setLockedWordMode(bool value) = 0;
    virtual bool lockedLetterMode() const = 0;
    virtual void setLockedLetterMode(bool value) = 0;
    virtual int promoNum() const = 0;
    virtual void setPromoNum(int value) = 0;
    virtual bool fakeButtonForComingSoon() const = 0;
    virtual void setFakeButtonForComingSoon(bool value) = 0;

    virtual std::shared_ptr<ILevelData> clone() const = 0;
    virtual void resetValues() = 0;
};

} // namespace kivora::lumenfind
