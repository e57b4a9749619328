#pragma once
// The looping animations a hidden object shows when found and when hinted. The kit's sprite-sheet
// animations are plugged in here; without them the holders stay empty and only the fade shows.

#include <functional>
#include <memory>

namespace platform {
class DisplayObject;
}

namespace kivora::lumenfind {

class HiddenObjectEffects {
public:
    // Makes an animation placed inside its holder; start and stop play and reset it.
    struct Animation {
        std::shared_ptr<platform::DisplayObject> view;
        std::function<void()> start;
        std::function<void()> stop;
    };
    using Factory = std::function<Animation()>;

    static void setFoundAnimation(Factory factory);
    static void setHintAnimation(Factory factory);
    static Animation makeFound();
    static Animation makeHint();
};

} // namespace kivora::lumenfind
