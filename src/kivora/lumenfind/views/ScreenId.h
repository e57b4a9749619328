#pragma once
// The game's screens by id: code names a screen with one of these, so a misspelt name does not build.
// The class names stay the screens' names towards the view navigator, which makes screens by name.

#include <optional>
#include <string_view>

namespace kivora::lumenfind {

enum class ScreenId {
    MainMenuView,
    ModeSelectView,
    LevelSelectView,
    GameView,
    SettingsView,
    CreditsView,
    LevelCompleteView,
    HelpView,
    LevelFailedView,
    BookView,
    PauseView,
    CongratulationsView,
    PromoEndView,
    IncentivesView,
};

// The screen's class name, the name the navigator knows it by; every id has one.
constexpr const char* nameOf(ScreenId id) {
    switch (id) {
    case ScreenId::MainMenuView:
        return "MainMenuView";
    case ScreenId::ModeSelectView:
        return "ModeSelectView";
    case ScreenId::LevelSelectView:
        return "LevelSelectView";
    case ScreenId::GameView:
        return "GameView";
    case ScreenId::SettingsView:
        return "SettingsView";
    case ScreenId::CreditsView:
        return "CreditsView";
    case ScreenId::LevelCompleteView:
        return "LevelCompleteView";
    case ScreenId::HelpView:
        return "HelpView";
    case ScreenId::LevelFailedView:
        return "LevelFailedView";
    case ScreenId::BookView:
        return "BookView";
    case ScreenId::PauseView:
        return "PauseView";
    case ScreenId::CongratulationsView:
        return "CongratulationsView";
    case ScreenId::PromoEndView:
        return "PromoEndView";
    case ScreenId::IncentivesView:
        return "IncentivesView";
    }
    return nullptr;
}

// The id of a screen the navigator names (a name no row has answers none, with a log line).
std::optional<ScreenId> screenIdNamed(std::string_view name);

} // namespace kivora::lumenfind
