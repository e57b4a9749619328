/*
 * Keeps one shared record of the message box: its text, callback, arguments, last popup and an
 * active flag. show() fills the record and opens a popup through the registry, and the popup comes
 * back here for the text when it is built and for the callback when it closes. The popup clears
 * the flag on closing, which lets a later show() open a new box.
 */
#include "kivora/lumenfind/popups/Alert.h"

#include "kivora/lumenfind/popups/AlertPopup.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "platform/log/Log.h"

namespace kivora::lumenfind {

Alert::State& Alert::state() {
    static State s;
    return s;
}

void Alert::show(const std::string& text, Callback callback, Params callbackParams) {
    State& s = state();
    if (!s.popupActive) {
        // Stored before the popup is made, because the AlertPopup constructor builds its label
        // from Alert::text().
        s.text = text;
        s.popupActive = true;
        auto popup = std::make_shared<AlertPopup>();
        s.currentPopup = popup;
        // Without a stage nothing opens; a box that never opened must not block the next one.
        if (!PopupRegistry::open(popup, "AlertPopup")) {
            platform::Log::warning("Alert", "the alert box could not be opened");
            s.popupActive = false;
        }
    }
    s.callback = std::move(callback);
    s.callbackParams = std::move(callbackParams);
}

const std::string& Alert::text() {
    return state().text;
}

void Alert::setText(const std::string& text) {
    State& s = state();
    s.text = text;
    if (s.currentPopup) s.currentPopup->setText(text);
}

const Alert::Callback& Alert::callback() {
    return state().callback;
}
const Alert::Params& Alert::callbackParams() {
    return state().callbackParams;
}
std::shared_ptr<AlertPopup> Alert::currentPopup() {
    return state().currentPopup;
}
bool Alert::popupActive() {
    return state().popupActive;
}
void Alert::setPopupActive(bool active) {
    state().popupActive = active;
}

void Alert::reset() {
    state() = State{};
}

} // namespace kivora::lumenfind
