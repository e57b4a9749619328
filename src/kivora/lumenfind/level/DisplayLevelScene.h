#pragma once
// A level's picture area on the display tree: the fitted background, the objects' container and the
// fading penalty labels.

#include "kivora/lumenfind/level/ILevelScene.h"
#include "platform/events/Connection.h"

#include <memory>
#include <vector>

namespace platform {
class Bitmap;
class DisplayObject;
} // namespace platform

namespace kivora::lumenfind {

class DataFade;

class DisplayLevelScene : public ILevelScene, public std::enable_shared_from_this<DisplayLevelScene> {
public:
    static constexpr int PENALTY_FADE_MS = 1000;
    static constexpr std::uint32_t PENALTY_COLOR = 0xFF0000;

    // The area's explicit size bounds the background; without one, the application's size.
    DisplayLevelScene(std::shared_ptr<platform::DisplayObjectContainer> area,
                      const platform::RuntimeFacts& facts);

    double maxWidth() const override { return m_maxWidth; }
    double maxHeight() const override { return m_maxHeight; }
    void loadBackground(const std::string& src, std::function<void(double, double)> onReady,
                        std::function<void()> onFailed) override;
    void fitBackground(double scale) override;
    std::shared_ptr<platform::DisplayObjectContainer> container() const override { return m_area; }
    void showPenalty(const std::string& text, double x, double y, double scale) override;
    void release() override;

    const std::shared_ptr<platform::Bitmap>& background() const { return m_background; }

private:
    std::shared_ptr<platform::DisplayObjectContainer> m_area;
    double m_maxWidth;
    double m_maxHeight;
    std::shared_ptr<platform::Bitmap> m_background;
    platform::ConnectionBag m_backgroundNotices;
    std::vector<std::shared_ptr<DataFade>> m_fades;
};

} // namespace kivora::lumenfind
