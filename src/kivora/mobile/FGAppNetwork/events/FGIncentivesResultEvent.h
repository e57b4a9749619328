/*
 * Defines an event that adds a success or failure value to the error code, text and tag held by
 * its base class.
 */
#pragma once
// The outcome of a reward claim.

#include "kivora/mobile/FGAppNetwork/events/FGOperationResultEvent.h"

namespace kivora::mobile {

class FGIncentivesResultEvent : public FGOperationResultEvent {
public:
    static constexpr const char* FG_INCENTIVES_RESULT_EVENT = "incentives_result";
    static constexpr int RESULT_SUCCESS = 0;
    static constexpr int RESULT_FAIL = 1;

    FGIncentivesResultEvent(int result, int errCode, std::string errMessage, nlohmann::json data)
        : FGOperationResultEvent(FG_INCENTIVES_RESULT_EVENT, errCode, std::move(errMessage), std::move(data)),
          result(result) {}

    // The constructor stores this as given and does not derive it from errCode.
    int result;
};

} // namespace kivora::mobile
