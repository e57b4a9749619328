#include "kivora/lumenfind/ads/AdsHandler.h"

#include "kivora/lumenfind/ads/FullSizeAdPopup.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/mobile/FGAppNetwork/FGAdTypes.h"
#include "kivora/mobile/FGAppNetwork/FGApps.h"
#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/FGAppNetwork/initFGNetwork.h"
#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"
#include "platform/log/Log.h"
#include "platform/system/VideoAdService.h"

namespace kivora::lumenfind {

namespace {
constexpr const char* TAG = "ads";

bool videoReady(const platform::VideoAdService& video) {
    return video.isSupported() && video.isAdAvailable();
}
} // namespace

int AdsHandler::appId() {
    return kivora::mobile::NetworkSettings::appId();
}

std::string AdsHandler::appSecret() {
    return kivora::mobile::NetworkSettings::appSecret();
}

void AdsHandler::init(platform::VideoAdService& video) {
    const std::string secret = appSecret();
    // An empty secret is passed as no value, not as an empty text.
    kivora::mobile::initFGNetwork(appId(),
                                  secret.empty() ? std::nullopt : std::optional<std::string>(secret));

    // With ads switched off or no video support the service is not created, and only the debug
    // event tells which way it went.
    if (video.isSupported() && LMFGlobals::adsEnabled) {
        video.create({vungle_id, vungle_id});
        kivora::mobile::FGEvents::debug(VUNGLE_INITED);
    } else {
        kivora::mobile::FGEvents::debug(VUNGLE_NOT_INITED);
    }
}

void AdsHandler::displayIncentivizedVungleAd(platform::VideoAdService* video) {
    // A video that reports itself ready but does not start leaves the player the notice too.
    const bool ready = video && videoReady(*video);
    if (ready && video->playRewarded(false)) return;
    if (ready) platform::Log::warning(TAG, "the rewarded video did not start");
    PopupRegistry::open(PopupId::NoAdsPopup, nullptr, false);
}

bool AdsHandler::displayVungleAd(platform::VideoAdService& video) {
    if (!videoReady(video)) return false;
    return video.playRewarded(false);
}

void AdsHandler::prepareFullPageAd(unsigned type, unsigned width, unsigned height) {
    (void)type;
    // The handler is subscribed before the request goes out, so a list announced at once still
    // finds it.
    FullSizeAdPopup::subscribeListHandler();
    kivora::mobile::FGApps::getAds(kivora::mobile::FGAdTypes::FullPage, 1, width, height, myId);
}

} // namespace kivora::lumenfind
