/*
 * Forwards both reward requests, tag included, to the service that AppsInstance::get() returns,
 * and keeps no state here. dispatcher() takes its object from the same accessor, so listeners
 * attach to the service that handles the requests.
 */
#include "kivora/mobile/FGAppNetwork/FGIncentives.h"

#include "kivora/mobile/FGAppNetwork/AppsImpl.h"
#include "kivora/mobile/FGAppNetwork/AppsInstance.h"

namespace kivora::mobile {

platform::EventDispatcher& FGIncentives::dispatcher() {
    return AppsInstance::get();
}

void FGIncentives::getIncentivesStatus(const nlohmann::json& tag) {
    AppsInstance::get().getIncentivesStatus(tag);
}

void FGIncentives::getIncentivesReward(const std::string& userName, const std::string& password,
                                       const nlohmann::json& tag) {
    AppsInstance::get().getIncentivesReward(userName, password, tag);
}

} // namespace kivora::mobile
