#pragma once
// An outside action (store pages, links, more games, rewards, rating answers); bubbling, not cancelable.

#include "platform/events/Event.h"

#include <memory>
#include <optional>

namespace platform {
class DisplayObject;
}

namespace kivora::lumenfind {

struct ActionData {
    // GET_MORE_GAMES: the screen or layer the more-games popup opens over.
    std::shared_ptr<platform::DisplayObject> parent;
    // BUY_FULL_VERSION: the promoted title, 1 to 3.
    std::optional<int> promoNum;
};

class ActionEvent : public platform::Event {
public:
    static constexpr const char* BUY_BOOK = "buy_book";
    static constexpr const char* READ_BOOK = "read_book";
    static constexpr const char* BUY_FULL_VERSION = "buy_full_version";
    static constexpr const char* GET_MORE_GAMES = "get_more_games";
    static constexpr const char* RATE_IT_NOW = "rate_it_now";
    static constexpr const char* REMIND_ME_LATER = "remind_me_later";
    static constexpr const char* RATE_APP_NEVER = "rate_never";
    static constexpr const char* OPEN_FB = "open_fb";
    static constexpr const char* GET_REWARD = "get_reward";

    explicit ActionEvent(std::string type, std::optional<ActionData> actionData = std::nullopt,
                         bool bubbles = true, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), actionData(std::move(actionData)) {}

    std::optional<ActionData> actionData;
};

} // namespace kivora::lumenfind
