#pragma once
// Base of the game popups whose button plays a rewarded video: keeps the one registration for the
// video-ad service's ad-finished notice and drops it whenever the popup closes.

#include "kivora/lumenfind/popups/TwinScenePopup.h"

#include <memory>
#include <string>

namespace platform {
class Group;
class NineSlice;
class VideoAdService;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class VideoRewardPopup : public TwinScenePopup {
public:
    static constexpr const char* CLOSEBTN = "closebtn";
    static constexpr float PANEL_WIDTH = 520;
    static constexpr float PANEL_HEIGHT = 340;

    VideoRewardPopup();
    ~VideoRewardPopup() override;

    // Takes the video-ad service from the context.
    void inject(platform::BeanContext& context) override;
    void postConstruct() override;
    void close() override;

    bool listensForVideo() const;
    const std::shared_ptr<platform::Group>& panel() const { return m_panel; }
    // The opaque plate at the bottom of the panel.
    const std::shared_ptr<platform::NineSlice>& plate() const { return m_plate; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& closebtn() const { return m_closebtn; }

protected:
    // A popup-sheet button ("close", "watch_video"...), drawn once the sheet is there.
    std::shared_ptr<kivora::mobile::SpriteSheetButton> addSheetButton(const std::string& frame, float x,
                                                                      float y);
    // The video button's two steps: listen for the end of the video (once), then ask for a video.
    void watchVideo();
    // The popup's reward, run once for a finished video while the popup listens.
    virtual void videoFinished() = 0;
    void stopListening();

private:
    std::shared_ptr<platform::Group> m_panel;
    std::shared_ptr<platform::NineSlice> m_plate;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_closebtn;
    std::vector<std::pair<std::shared_ptr<kivora::mobile::SpriteSheetButton>, std::string>> m_sheetButtons;
    std::shared_ptr<platform::VideoAdService> m_video;        // injected
    std::shared_ptr<platform::VideoAdService> m_videoService; // the one listened to
    platform::Connection m_videoListener;
    platform::ConnectionBag m_ownListeners;
};

} // namespace kivora::lumenfind
