#pragma once
// A skin that runs a sound step after each state change while on the stage, and sends the kit's
// bubbling click-sound request.

#include "platform/ui/Skin.h"

#include <any>
#include <string>

namespace kivora::mobile {

class SoundAwareSkin : public platform::Skin {
public:
    // Sends a bubbling "clickSound" with the value when it is set (not empty); otherwise nothing.
    void clickSound(const std::any& sound);

protected:
    void stateChanged(const std::string& oldState, const std::string& newState) override;
    // The concrete skin's sound step.
    virtual void playStateSound(const std::string& oldState, const std::string& newState) {
        (void)oldState;
        (void)newState;
    }
};

} // namespace kivora::mobile
