#pragma once
// The reward's status as the server (or the service's cache) tells it.

#include "kivora/mobile/FGAppNetwork/events/FGOperationResultEvent.h"

#include <optional>

namespace kivora::mobile {

class FGIncentivesStatusEvent : public FGOperationResultEvent {
public:
    static constexpr const char* FG_INCENTIVES_STATUS_EVENT = "incentives_status";
    static constexpr int STATUS_UNKNOWN = 0;
    static constexpr int STATUS_AVAILABLE = 1;
    static constexpr int STATUS_TAKEN = 2;

    FGIncentivesStatusEvent(int status, std::optional<nlohmann::json> reward, int errCode,
                            std::string errMessage, nlohmann::json data)
        : FGOperationResultEvent(FG_INCENTIVES_STATUS_EVENT, errCode, std::move(errMessage), std::move(data)),
          status(status), reward(std::move(reward)) {}

    int status;
    // The server's reward object; none on failure.
    std::optional<nlohmann::json> reward;
};

} // namespace kivora::mobile
