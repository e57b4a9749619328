#pragma once
// The game's advertising entry points: starting the network library and the video-ad service,
// rewarded videos, and the full-page ad asked for at each level start.

#include <string>

namespace platform {
class VideoAdService;
} // namespace platform

namespace kivora::lumenfind {

class AdsHandler {
public:
    // The video-ad service's application id: the package id, on both platforms.
    static constexpr const char* vungle_id = "air.com.kivora.Lumenfind.lumenfind.android";
    // Marks the full-page ad requests among the lists the ads service announces.
    static constexpr const char* myId = "48800000107";

    // Layout of the more-games popup, in pixels.
    static constexpr int SIDE_PADDING = 25;
    static constexpr int INNER_PADDING_SIDES = 10;
    static constexpr int INNER_PADDING_TOP = 57;
    static constexpr int INNER_PADDING_BOTTOM = 15;

    static constexpr const char* VUNGLE_INITED = "vungle was inited";
    static constexpr const char* VUNGLE_NOT_INITED = "vungle was not inited";

    // Build settings of the maker's network (the secret is never shown, logged or sent).
    static int appId();
    static std::string appSecret();

    // Once, when the application has completed: the network library, then the video-ad service.
    static void init(platform::VideoAdService& video);
    // Plays a rewarded video, or opens the no-video notice over the whole application; the caller's
    // ad-finished handler grants the reward. Without a service there is never a video.
    static void displayIncentivizedVungleAd(platform::VideoAdService* video);
    // The between-level video: true when one started; opens nothing otherwise.
    static bool displayVungleAd(platform::VideoAdService& video);
    // At each level start: asks for one full-page ad of the given size (type is not used).
    static void prepareFullPageAd(unsigned type, unsigned width, unsigned height);
};

} // namespace kivora::lumenfind
