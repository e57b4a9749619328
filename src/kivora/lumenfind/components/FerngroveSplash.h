#pragma once
// The launch-splash picker: whatever the screen's shape, the same logo picture.

#include <string>

namespace kivora::lumenfind {

class FerngroveSplash {
public:
    // The bundle and key of the splash picture for a screen of this aspect ratio, dpi and resolution.
    struct Picture {
        std::string bundle;
        std::string key;
    };
    static Picture getImageClass(double /*aspectRatio*/, int /*dpi*/, int /*resolution*/) { return {"clips", "splash"}; }
};

} // namespace kivora::lumenfind
