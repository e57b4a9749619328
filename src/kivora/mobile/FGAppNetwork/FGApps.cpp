/*
 * Forwards to the one AppsImpl of the current context, so listeners attached to dispatcher() hear
 * the answers to getAds made here.
 */
#include "kivora/mobile/FGAppNetwork/FGApps.h"

#include "kivora/mobile/FGAppNetwork/AppsImpl.h"
#include "kivora/mobile/FGAppNetwork/AppsInstance.h"

namespace kivora::mobile {

platform::EventDispatcher& FGApps::dispatcher() {
    return AppsInstance::get();
}

void FGApps::getAds(unsigned type, unsigned count, unsigned width, unsigned height,
                    const nlohmann::json& tag) {
    AppsInstance::get().getAds(type, count, width, height, tag);
}

} // namespace kivora::mobile
