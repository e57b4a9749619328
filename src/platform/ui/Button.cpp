/*
 * Turns mouse events into two flags, captured for a press that began here and hovered for the
 * pointer being over the button, and derives the skin state from them. Every change goes through
 * setFlags(), which invalidates the skin only when a flag really differs.
 */
#include "platform/ui/Button.h"

#include "platform/display/MouseEvent.h"

#include <climits>

namespace platform {

Button::Button() {
    // The button is the target of every tap on its skin.
    setMouseChildren(false);
    m_listeners += addEventListener(MouseEvent::MOUSE_DOWN, [this](Event&) {
        if (!enabled()) return;
        // Set before the notice, so its listeners already see the pressed state.
        setFlags(true, true);
        Event down(BUTTON_DOWN);
        dispatchEvent(down);
    });
    m_listeners += addEventListener(MouseEvent::ROLL_OVER, [this](Event&) { setFlags(m_captured, true); });
    m_listeners += addEventListener(MouseEvent::ROLL_OUT, [this](Event&) { setFlags(m_captured, false); });
    m_listeners += addEventListener(MouseEvent::MOUSE_UP, [this](Event&) { setFlags(false, m_hovered); });
    m_listeners += addEventListener(MouseEvent::RELEASE_OUTSIDE, [this](Event&) { setFlags(false, false); });
    // First in line: a disabled button's click reaches nobody.
    m_listeners += addEventListener(
        MouseEvent::CLICK,
        [this](Event& e) {
            // INT_MAX priority runs this ahead of lower-priority click listeners, which the stop
            // then cuts off.
            if (!enabled()) e.stopImmediatePropagation();
        },
        ListenerOptions::withPriority(INT_MAX));
    // Clears both flags, so a button taken away while pressed does not come back that way.
    m_listeners += addEventListener(REMOVED_FROM_STAGE, [this](Event&) { setFlags(false, false); });
}

void Button::setFlags(bool captured, bool hovered) {
    if (captured == m_captured && hovered == m_hovered) return;
    m_captured = captured;
    m_hovered = hovered;
    invalidateSkinState();
}

std::string Button::getCurrentSkinState() const {
    // Disabled wins over both flags, then down over "over".
    if (!enabled()) return "disabled";
    if (isDown()) return "down";
    if (m_hovered || m_captured) return "over";
    return "up";
}

} // namespace platform
