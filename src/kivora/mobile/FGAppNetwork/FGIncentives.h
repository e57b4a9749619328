#pragma once
// The game's entry to the reward of the maker's online world: its status and its claim.

#include <nlohmann/json.hpp>

#include <string>

namespace platform {
class EventDispatcher;
}

namespace kivora::mobile {

class FGIncentives {
public:
    // Where FGIncentivesStatusEvent and FGIncentivesResultEvent are sent.
    static platform::EventDispatcher& dispatcher();
    static void getIncentivesStatus(const nlohmann::json& tag = nullptr);
    // The password is used for this one request and not kept.
    static void getIncentivesReward(const std::string& userName, const std::string& password,
                                    const nlohmann::json& tag = nullptr);
};

} // namespace kivora::mobile
