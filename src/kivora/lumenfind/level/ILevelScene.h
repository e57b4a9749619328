#pragma once
// What a level needs of its picture area: the background picture, the container its objects are
// placed in, and the penalty label. The display tree provides the real one; tests provide their own.

#include <functional>
#include <memory>
#include <string>

namespace platform {
class DisplayObjectContainer;
class RuntimeFacts;
} // namespace platform

namespace kivora::lumenfind {

class ILevelScene {
public:
    virtual ~ILevelScene() = default;

    // The largest size the background may take.
    virtual double maxWidth() const = 0;
    virtual double maxHeight() const = 0;
    // Makes the background picture (smoothed, fitted with its proportions, centred horizontally) and
    // adds it; onReady gets the picture's source size on a later turn, onFailed is called instead
    // when the picture cannot be loaded. Never called after release().
    virtual void loadBackground(const std::string& src, std::function<void(double, double)> onReady,
                                std::function<void()> onFailed) = 0;
    // Scales the picture and gives the area the picture's scaled size.
    virtual void fitBackground(double scale) = 0;
    // Where the hidden objects are placed (null when the scene has no display tree).
    virtual std::shared_ptr<platform::DisplayObjectContainer> container() const = 0;
    // The red "-10" at a missed tap, fading out over a second.
    virtual void showPenalty(const std::string& text, double x, double y, double scale) = 0;
    // The level is done with the area and the picture.
    virtual void release() = 0;
};

// The scene over a display container (defined beside the display code); the facts give the
// application's size (none: the fallbacks).
std::shared_ptr<ILevelScene>
makeDisplayLevelScene(const std::shared_ptr<platform::DisplayObjectContainer>& area,
                      const std::shared_ptr<const platform::RuntimeFacts>& facts);

} // namespace kivora::lumenfind
