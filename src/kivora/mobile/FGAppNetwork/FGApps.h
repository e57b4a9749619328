#pragma once
// The game's entry to cross-promotion ads: ask for a list; the answer comes as an FGAppListEvent.

#include <nlohmann/json.hpp>

namespace platform {
class EventDispatcher;
}

namespace kivora::mobile {

class FGApps {
public:
    // Where FGAppListEvent is sent.
    static platform::EventDispatcher& dispatcher();
    // Sides in pixels; 0 takes the screen's. The tag comes back as the event's data.
    static void getAds(unsigned type, unsigned count, unsigned width = 0, unsigned height = 0,
                       const nlohmann::json& tag = nullptr);
};

} // namespace kivora::mobile
