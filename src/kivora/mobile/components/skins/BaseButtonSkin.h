#pragma once
// Base of the kit's button skins: the four button states, half opacity while disabled, and the
// click sound when pressed.

#include "kivora/mobile/components/skins/SoundAwareSkin.h"

namespace kivora::mobile {

class BaseButtonSkin : public SoundAwareSkin {
public:
    BaseButtonSkin();

protected:
    void stateChanged(const std::string& oldState, const std::string& newState) override;
    void playStateSound(const std::string& oldState, const std::string& newState) override;
    void commitProperties() override;
    void measure() override;
    void styleChanged(const std::string& name) override;

private:
    bool m_enabledChanged = true;
};

} // namespace kivora::mobile
