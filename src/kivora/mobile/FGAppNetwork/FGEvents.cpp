/*
 * Fans each screen event out to the debug log, FlurryStats and, for most events, FGStats. View and
 * debug events stop at the first two; the remaining events also reach FGStats, some with the level
 * name as detail. The functions keep no state and do not check that starts and ends pair up, so
 * the order of calls is up to the screens.
 */
#include "kivora/mobile/FGAppNetwork/FGEvents.h"

#include "kivora/mobile/FGAppNetwork/FGStats.h"
#include "kivora/mobile/FGAppNetwork/FlurryStats.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace kivora::mobile {

namespace {
constexpr const char* TAG = "FGEvents";

void trace(const std::string& line) {
    platform::Log::debug(TAG, line);
}
} // namespace

void FGEvents::view(const std::string& name, const nlohmann::json& params) {
    trace(EV_VIEW + name);
    FlurryStats::log(EV_VIEW + name, params);
}

void FGEvents::debug(const std::string& text, const nlohmann::json& params) {
    trace(EV_DEBUG + text);
    FlurryStats::log(EV_DEBUG + text, params);
}

void FGEvents::click(const std::string& name, const nlohmann::json& params) {
    trace("click: " + name);
    // Both services get the same text, so a button named "Play" is "Click Play" in each, while the
    // trace line has its own wording.
    FlurryStats::log(EV_CLICK + name, params);
    FGStats::action(EV_CLICK + name);
}

void FGEvents::hintButton(const std::string& levelName) {
    trace("hint: " + levelName);
    FlurryStats::hintButton(levelName);
    // The level name travels as the detail, so hints from different levels share one event name.
    FGStats::action(EV_HINT, levelName);
}

void FGEvents::levelStart(const std::string& levelName) {
    trace("level start: " + levelName);
    FlurryStats::levelStart(levelName);
    FGStats::startLevel(levelName);
}

void FGEvents::levelEnd(const std::string& levelName, int score, int stars, int secondsLeft, bool lastLevel) {
    // Clamped once for both the trace and the analytics: -3 is passed on as 0. The statistics
    // record takes no time but does get lastLevel, which the analytics call does not.
    int seconds = std::max(secondsLeft, 0);
    trace("level end: " + levelName + ", t = " + std::to_string(seconds) + " seconds");
    FlurryStats::levelEnd(levelName, score, stars, seconds);
    FGStats::finishLevel(levelName, score, stars, lastLevel);
}

void FGEvents::playStart() {
    trace("play start");
    FlurryStats::playStart();
    FGStats::action(EV_PLAY_START_EVENT);
}

void FGEvents::playEnd() {
    trace("play end");
    FlurryStats::playEnd();
    FGStats::action(EV_PLAY_END_EVENT);
}

void FGEvents::replayButton(const std::string& levelName) {
    trace("replay: " + levelName);
    FlurryStats::replayButton(levelName);
    FGStats::action(EV_REPLAY_BUTTON_EVENT, levelName);
}

void FGEvents::rateButton() {
    trace("rate");
    FlurryStats::rateButton();
    FGStats::action(EV_RATE_BUTTON_EVENT);
}

void FGEvents::pause(const std::string& levelName) {
    trace("pause: " + levelName);
    FlurryStats::pause(levelName);
    FGStats::action(EV_PAUSE_EVENT, levelName);
}

bool FGEvents::FlurryState() {
    return FlurryStats::isInited();
}

} // namespace kivora::mobile
