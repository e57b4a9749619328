#pragma once
// Registers every screen class with the view navigator under the name the game opens it by.

#include <memory>
#include <string>
#include <vector>

namespace platform {
class ViewNavigator;
}

namespace kivora::lumenfind {

class Screens {
public:
    // The class names the game navigates to.
    static const std::vector<std::string>& viewClasses();
    // A class without a screen of its own yet gets a plain placeholder, so that navigation works.
    static void registerAll(platform::ViewNavigator& navigator);
};

} // namespace kivora::lumenfind
