/*
 * Runs the request before returning unless a popup takes its place; showRateAppPopup() comes last
 * in the condition because calling it may open the popup.
 */
#include "kivora/lumenfind/utils/RatingGate.h"

#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/utils/IRateAppController.h"

namespace kivora::lumenfind {

bool RatingGate::pass(const std::shared_ptr<IRateAppController>& rateApp, const std::function<void()>& send) {
    if (LMFGlobals::ZRVQEnabled || !LMFGlobals::adsEnabled || !rateApp || !rateApp->showRateAppPopup()) {
        send();
        return true;
    }
    return false;
}

} // namespace kivora::lumenfind
