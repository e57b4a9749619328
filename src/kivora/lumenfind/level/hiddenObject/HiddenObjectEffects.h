#pragma once
// The looping animations a hidden object shows when found and when hinted: the shared found and hint
// sheets unless replaced (tests).

#include <functional>
#include <memory>

namespace platform {
class DisplayObject;
}

namespace kivora::lumenfind {

class HiddenObjectEffects {
public:
    // Names of the shared sheets' views in the scene.
    static constexpr const char* FOUND_ANIMATION = "found_animation";
    static constexpr const char* HINT_ANIMATION = "hint_animation";

    // An animation placed inside its holder; start plays it, stop resets it.
    struct Animation {
        std::shared_ptr<platform::DisplayObject> view;
        std::function<void()> start;
        std::function<void()> stop;
    };
    static Animation makeFound();
    static Animation makeHint();
};

} // namespace kivora::lumenfind
