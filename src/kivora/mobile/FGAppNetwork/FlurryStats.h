#pragma once
// The bridge to the analytics service: named events when the device offers the service, else nothing.

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace platform {
class AnalyticsService;
}

namespace kivora::mobile {

// What the bridge keeps for the run (held by the library's context).
struct FlurryStatsState {
    std::optional<std::string> key;
    std::shared_ptr<platform::AnalyticsService> extension;
};

class FlurryStats {
public:
    static constexpr const char* EV_START_APP = "Start App";
    static constexpr const char* EV_RESUME_APP = "Resume App";
    static constexpr const char* EV_BACKGROUND_APP = "Move to Background";
    static constexpr const char* EV_LEVEL_STARTED_EVENT = "Level Started Event";
    static constexpr const char* EV_LEVEL_COMPLETED_EVENT = "Level Completed Event";
    static constexpr const char* EV_STARS_COUNT_EVENT = "Stars Count Event";
    static constexpr const char* EV_TOTAL_SCORE_EVENT = "Total Score Event";
    // Seconds the service keeps a session alive in the background.
    static constexpr int SESSION_CONTINUE_SECONDS = 600;

    static void init(const std::optional<std::string>& analyticsKey);
    static bool isInited();

    static void resumeApp();
    static void backgroundApp();
    static void log(const std::string& name, const nlohmann::json& params = nullptr);

    static void levelStart(const std::string& levelName);
    static void levelEnd(const std::string& levelName, int score, int stars, int seconds);
    static void hintButton(const std::string& levelName);
    static void playStart();
    static void playEnd();
    static void replayButton(const std::string& levelName);
    static void rateButton();
    static void pause(const std::string& levelName);
};

} // namespace kivora::mobile
