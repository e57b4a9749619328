/*
 * Pairs the name of a screen change with the optional data for the target screen. The sender picks
 * one of the names below and adds a ViewData only where the screen needs one; a receiver tells
 * requests apart by the name alone.
 */
#pragma once
// A screen change request, handled by the view handler; bubbling, not cancelable.

#include "kivora/lumenfind/events/ViewData.h"
#include "platform/events/Event.h"

#include <optional>

namespace kivora::lumenfind {

class ViewEvent : public platform::Event {
public:
    static constexpr const char* MAIN_MENU_VIEW = "activate_main_menu_view";
    static constexpr const char* MODE_SELECT_VIEW = "activate_mode_view";
    static constexpr const char* LEVEL_SELECT_VIEW = "activate_levels_view";
    static constexpr const char* SETTINGS_VIEW = "activate_settings_view";
    static constexpr const char* PAUSE_VIEW = "activate_pause_view";
    static constexpr const char* CREDITS_VIEW = "activate_credits_view";
    static constexpr const char* HELP_VIEW = "activate_help_view";
    static constexpr const char* BOOK_VIEW = "activate_book_view";
    static constexpr const char* GAME_VIEW = "activate_game_view";
    // The names follow no single pattern: this one has no "activate_" prefix while
    // LEVEL_FAILED_VIEW has it, so use the constants instead of composing a name.
    static constexpr const char* LEVEL_COMPLETE_VIEW = "level_complete_view";
    static constexpr const char* LEVEL_FAILED_VIEW = "activate_level_failed_view";
    static constexpr const char* PROMO_END_VIEW = "promo_end_view";
    static constexpr const char* CONGRATS_VIEW = "congratulations_view";
    static constexpr const char* POP_VIEW = "pop_current_view";
    static constexpr const char* POP_TO_FIRST = "pop_to_first";

    explicit ViewEvent(std::string type, std::optional<ViewData> viewData = std::nullopt, bool bubbles = true,
                       bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), viewData(std::move(viewData)) {}

    // Empty when the sender gave no data, so test it before reading a field; a ViewData that is
    // present may still have its own fields unset.
    std::optional<ViewData> viewData;
};

} // namespace kivora::lumenfind
