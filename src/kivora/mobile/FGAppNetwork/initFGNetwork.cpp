/*
 * Starts the analytics first and the remote service second, handing each its own arguments
 * unchanged.
 */
#include "kivora/mobile/FGAppNetwork/initFGNetwork.h"

#include "kivora/mobile/FGAppNetwork/BaseRemoteService.h"
#include "kivora/mobile/FGAppNetwork/FlurryStats.h"

namespace kivora::mobile {

void initFGNetwork(int appId, const std::optional<std::string>& appSecret,
                   const std::optional<std::string>& analyticsKey,
                   const std::optional<std::string>& serverUrl) {
    // A missing key is passed on as it is, without a check here.
    FlurryStats::init(analyticsKey);
    BaseRemoteService::initApp(appId, appSecret, serverUrl);
}

} // namespace kivora::mobile
