#pragma once
// A push button: skin states "up", "over", "down" and "disabled"; "buttonDown" on press (where the
// click sound is asked for) and the stage's "click" on release over it, swallowed while disabled.

#include "platform/ui/SkinnableComponent.h"

namespace platform {

class Button : public SkinnableComponent {
public:
    static constexpr const char* BUTTON_DOWN = "buttonDown";

    Button();
    // Pressed and the pointer still over the button.
    bool isDown() const { return m_captured && m_hovered; }

protected:
    std::string getCurrentSkinState() const override;

private:
    void setFlags(bool captured, bool hovered);

    bool m_captured = false;
    bool m_hovered = false;
    ConnectionBag m_listeners;
};

} // namespace platform
