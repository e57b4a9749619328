#pragma once
// One object to find in a level and mode: its pictures, rectangle and word, and its scene effects.

#include "platform/events/EventDispatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class DisplayObjectContainer;
}

namespace kivora::lumenfind {

// A rectangle in pixels of the unscaled background picture.
struct ObjectRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class IHiddenObject : public platform::EventDispatcher {
public:
    static constexpr const char* OBJECT_FOUND_CHANGE = "objectFoundChange";
    static constexpr const char* TEMP_INACTIVE_CHANGE = "tempInactiveChange";

    virtual const std::string& id() const = 0;
    virtual int type() const = 0;
    virtual const std::string& imageSrc() const = 0;
    virtual const std::string& previewSrc() const = 0;
    virtual const std::string& literal() const = 0;
    virtual const ObjectRect& rect() const = 0;
    virtual int childIndex() const = 0;
    virtual void setFound(bool value) = 0;
    virtual bool found() const = 0;
    virtual void setTempInactive(bool value) = 0;
    virtual bool tempInactive() const = 0;

    // Places the pictures in the scene; sends OBJECT_READY once the main picture has loaded.
    virtual void init(const std::shared_ptr<platform::DisplayObjectContainer>& container,
                      double scale = 1) = 0;
    // Marks it found and plays the found effect; sends OBJECT_REVEALED when the fade ends.
    virtual void reveal() = 0;
    // Plays the hint effect; sends HINT_ANIMATION_END 3000 ms later.
    virtual void showHint() = 0;
    // Takes everything out of the scene; the object can be placed again.
    virtual void destroy() = 0;
};

using HiddenObjectList = std::vector<std::shared_ptr<IHiddenObject>>;

} // namespace kivora::lumenfind
