/*
 * Turns game moments into named analytics events. init() tries to start a session and keeps the
 * service in the context's state only if that worked; every other event function goes through
 * log(), which does nothing without that service. Callers therefore need not ask whether analytics
 * are available.
 */
#include "kivora/mobile/FGAppNetwork/FlurryStats.h"

#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "platform/log/Log.h"
#include "platform/system/AnalyticsService.h"

#include <exception>

namespace kivora::mobile {

namespace {
constexpr const char* TAG = "FlurryStats";

FlurryStatsState& state() {
    return *FGNetworkContext::current().flurry;
}
} // namespace

void FlurryStats::init(const std::optional<std::string>& analyticsKey) {
    auto& s = state();
    // Once a key is stored, later calls do nothing, even if the start failed. A call without a key
    // stores none, so a later call can still get through.
    if (s.key) return;
    s.key = analyticsKey;
    try {
        auto service = FGNetworkContext::current().analytics();
        if (service && service->isSupported()) {
            service->setSessionContinueSeconds(SESSION_CONTINUE_SECONDS);
            service->startSession(analyticsKey.value_or(""));
            // Stored only after startSession() has returned, so a throw leaves no half-started
            // service, and before log(), which would otherwise drop the start event.
            s.extension = service;
            log(EV_START_APP);
            return;
        }
    } catch (const std::exception& e) {
        platform::Log::info(TAG, std::string("analytics start failed: ") + e.what());
    } catch (...) {
        platform::Log::info(TAG, "analytics start failed");
    }
    s.extension.reset();
    platform::Log::debug(TAG, "Flurry not supported");
}

bool FlurryStats::isInited() {
    return static_cast<bool>(state().extension);
}

void FlurryStats::log(const std::string& name, const nlohmann::json& params) {
    // The local copy keeps the service alive during the call, even if the state drops it
    // meanwhile.
    auto extension = state().extension;
    if (!extension) return;
    // Analytics failures are never reported to the game.
    try {
        // Events without parameters send an empty object rather than null.
        extension->logEvent(name, params.is_null() ? nlohmann::json::object() : params);
    } catch (...) {
    }
}

void FlurryStats::resumeApp() {
    log(EV_RESUME_APP);
}

void FlurryStats::backgroundApp() {
    log(EV_BACKGROUND_APP);
}

void FlurryStats::levelStart(const std::string& levelName) {
    log(EV_LEVEL_STARTED_EVENT, {{"level", levelName}});
}

// One finished level gives three events: the first carries all four values, the other two repeat
// the stars and the score separately, each with the level name.
void FlurryStats::levelEnd(const std::string& levelName, int score, int stars, int seconds) {
    log(EV_LEVEL_COMPLETED_EVENT,
        {{"level", levelName}, {"score", score}, {"stars", stars}, {"time", seconds}});
    log(EV_STARS_COUNT_EVENT, {{"level", levelName}, {"stars", stars}});
    log(EV_TOTAL_SCORE_EVENT, {{"level", levelName}, {"score", score}});
}

void FlurryStats::hintButton(const std::string& levelName) {
    log(FGEvents::EV_HINT, {{"level", levelName}});
}

void FlurryStats::playStart() {
    log(FGEvents::EV_PLAY_START_EVENT);
}

void FlurryStats::playEnd() {
    log(FGEvents::EV_PLAY_END_EVENT);
}

void FlurryStats::replayButton(const std::string& levelName) {
    log(FGEvents::EV_REPLAY_BUTTON_EVENT, {{"level", levelName}});
}

void FlurryStats::rateButton() {
    log(FGEvents::EV_RATE_BUTTON_EVENT);
}

void FlurryStats::pause(const std::string& levelName) {
    log(FGEvents::EV_PAUSE_EVENT, {{"level", levelName}});
}

} // namespace kivora::mobile
