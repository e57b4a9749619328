#pragma once
// Every screen, popup and outside action of the game, one row each: the request that reaches a screen,
// what the view handler does with it, and how the screen or popup is made. The navigator's
// registration, the popup registry, the view handler and the application's relay of bubbling requests
// all read these rows, so a new screen or popup is its own class, its id and one row here.

#include "kivora/lumenfind/runtime/PopupId.h"
#include "kivora/lumenfind/views/ScreenId.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DisplayObject;
class View;
class ViewNavigator;
} // namespace platform

namespace kivora::lumenfind {

// The navigator operation the view handler runs for a screen's request.
enum class Navigation {
    Push,             // over the active screen
    PushOnce,         // over the active screen, unless there is none or it is this screen already
    Replace,          // in place of the active screen
    PopAllThenPush,   // as the only screen
    ByActionsHandler, // an outside action opens it; the view handler leaves it alone
};

// What the new screen gets as its data.
enum class ScreenData {
    Nothing,        // the request's data is dropped
    AsSent,         // the request's data as it came
    LevelRecord,    // the request's data, which must hold a level record (else the main menu replaces
                    // the active screen); the record's skin state is taken before the screen is made
    CurrentLevelId, // the request's data (a new one if none) with the id of the current level record
};

struct ScreenRow {
    ScreenId id;
    // The `ViewEvent` type, or for `ByActionsHandler` the `ActionEvent` type, that reaches the screen.
    const char* eventType;
    Navigation navigation;
    // The running level is destroyed and torn down before the navigator operation.
    bool endsLevel;
    ScreenData data;
    std::function<std::shared_ptr<platform::View>()> make;

    const char* viewClass() const { return nameOf(id); }
};

// A `ViewEvent` that moves through the screen stack without naming a screen.
enum class StackMove { PopOne, PopToFirst };
struct StackRow {
    const char* eventType;
    StackMove move;
};

struct PopupRow {
    PopupId id;
    std::function<std::shared_ptr<platform::DisplayObject>(const std::any& data)> make;

    const char* popupClass() const { return nameOf(id); }
};

class ScreenPopupActionTable {
public:
    // Where a request for the play screen without a level record leads.
    static constexpr ScreenId FALLBACK_VIEW = ScreenId::MainMenuView;

    static const std::vector<ScreenRow>& screens();
    static const std::vector<StackRow>& stackMoves();
    static const std::vector<PopupRow>& popups();
    // The outside actions controls send; the application hands each on to the bus.
    static const std::vector<const char*>& actionTypes();
    // Every `ViewEvent` type of the rows above (screens and stack moves).
    static std::vector<const char*> viewEventTypes();

    // Every screen with the navigator, every popup with the popup registry.
    static void registerAll(platform::ViewNavigator& navigator);
    static void registerScreens(platform::ViewNavigator& navigator);
    static void registerPopups();
};

} // namespace kivora::lumenfind
