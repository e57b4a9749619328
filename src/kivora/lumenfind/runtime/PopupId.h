#pragma once
// The game's popups by id: code opens a popup with one of these, so a misspelt name does not build.
// The class names stay the popups' names where a name is needed (the registry's log lines, tests).

#include <optional>
#include <string_view>

namespace kivora::lumenfind {

enum class PopupId {
    PayOrWatchPopup,
    NoAdsPopup,
    HintForWatchPopup,
    TooHardPopup,
    RatePopup,
    PrevLevelPopup,
    ComingSoonPopup,
    WordPopup,
    MoreGamesPopup,
};

// The popup's class name; every id has one (the switch lists them all, so a new id without its name
// does not build).
constexpr const char* nameOf(PopupId id) {
    switch (id) {
    case PopupId::PayOrWatchPopup:
        return "PayOrWatchPopup";
    case PopupId::NoAdsPopup:
        return "NoAdsPopup";
    case PopupId::HintForWatchPopup:
        return "HintForWatchPopup";
    case PopupId::TooHardPopup:
        return "TooHardPopup";
    case PopupId::RatePopup:
        return "RatePopup";
    case PopupId::PrevLevelPopup:
        return "PrevLevelPopup";
    case PopupId::ComingSoonPopup:
        return "ComingSoonPopup";
    case PopupId::WordPopup:
        return "WordPopup";
    case PopupId::MoreGamesPopup:
        return "MoreGamesPopup";
    }
    return nullptr;
}

// The id of a popup named in outside text; an unknown name is logged and answers none.
std::optional<PopupId> popupIdNamed(std::string_view name);

} // namespace kivora::lumenfind
