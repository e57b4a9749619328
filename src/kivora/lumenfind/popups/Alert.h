#pragma once
// The single message box over the whole application: one text, one tap to dismiss it, and a
// function run when it closes ("Tap to resume").

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kivora::lumenfind {

class AlertPopup;

class Alert {
public:
    using Params = std::vector<std::any>;
    // Called with the stored argument list when the box closes.
    using Callback = std::function<void(const Params&)>;

    // Opens a box with the text unless one is open (through the popup registry, on the application's
    // popup layer); in every case stores the callback and its
    // arguments, replacing the ones stored before.
    static void show(const std::string& text, Callback callback = {}, Params callbackParams = {});

    static const std::string& text();
    // An open box shows the new text at once.
    static void setText(const std::string& text);

    static const Callback& callback();
    static const Params& callbackParams();
    // The box made last; kept after it closes.
    static std::shared_ptr<AlertPopup> currentPopup();
    // A box is open (the alert's own flag, not the level's).
    static bool popupActive();
    static void setPopupActive(bool active);

    // Back to the launch state (tests).
    static void reset();

private:
    struct State {
        std::string text;
        Callback callback;
        Params callbackParams;
        std::shared_ptr<AlertPopup> currentPopup;
        bool popupActive = false;
    };
    static State& state();
};

} // namespace kivora::lumenfind
