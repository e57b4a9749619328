#pragma once
// The logging facade every screen calls: a trace line, an analytics event and a statistics record.

#include <nlohmann/json.hpp>

#include <string>

namespace kivora::mobile {

class FGEvents {
public:
    static constexpr const char* EV_VIEW = "View: ";
    static constexpr const char* EV_DEBUG = "debug: ";
    static constexpr const char* EV_CLICK = "Click ";
    static constexpr const char* EV_PLAY_START_EVENT = "Game Play Start Event";
    static constexpr const char* EV_PLAY_END_EVENT = "Game Play End Event";
    static constexpr const char* EV_REPLAY_BUTTON_EVENT = "Replay Button Event";
    static constexpr const char* EV_RATE_BUTTON_EVENT = "Rate Button Event";
    static constexpr const char* EV_PAUSE_EVENT = "Pause Scene Count Event";
    static constexpr const char* EV_HINT = "Hint Event";

    // The parameters go to the analytics event only.
    static void view(const std::string& name, const nlohmann::json& params = nullptr);
    static void debug(const std::string& text, const nlohmann::json& params = nullptr);
    static void click(const std::string& name, const nlohmann::json& params = nullptr);

    static void hintButton(const std::string& levelName);
    static void levelStart(const std::string& levelName);
    // stars: per cent of three stars; secondsLeft below 0 is reported as 0.
    static void levelEnd(const std::string& levelName, int score, int stars, int secondsLeft, bool lastLevel);
    static void playStart();
    static void playEnd();
    static void replayButton(const std::string& levelName);
    static void rateButton();
    static void pause(const std::string& levelName);

    // Whether the analytics service runs.
    static bool FlurryState();
};

} // namespace kivora::mobile
