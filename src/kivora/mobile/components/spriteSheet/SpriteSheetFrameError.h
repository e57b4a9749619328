#pragma once
// The error a sprite-sheet view raises for a frame name its sheet does not know.

#include <stdexcept>
#include <string>

namespace kivora::mobile {

class SpriteSheetFrameError : public std::runtime_error {
public:
    explicit SpriteSheetFrameError(const std::string& frame)
        : std::runtime_error("SpriteSheet frame \"" + frame + "\" wasn't found."), m_frame(frame) {}
    const std::string& frame() const { return m_frame; }

private:
    std::string m_frame;
};

} // namespace kivora::mobile
