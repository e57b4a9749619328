/*
 * Gives button skins their states, dimming and press sound. A state change that crosses the
 * disabled border only marks the properties dirty; the opacity is set later in commitProperties,
 * from the host's enabled flag and not from the state name.
 */
#include "kivora/mobile/components/skins/BaseButtonSkin.h"

namespace kivora::mobile {

namespace {
bool isDisabledState(const std::string& state) {
    // A substring match, so a longer name that contains "disabled" counts too.
    return state.find("disabled") != std::string::npos;
}
} // namespace

BaseButtonSkin::BaseButtonSkin() {
    for (const char* state : {"up", "over", "down", "disabled"})
        addState(state);
}

void BaseButtonSkin::stateChanged(const std::string& oldState, const std::string& newState) {
    if (isDisabledState(oldState) != isDisabledState(newState)) {
        m_enabledChanged = true;
        invalidateProperties();
    }
    SoundAwareSkin::stateChanged(oldState, newState);
}

void BaseButtonSkin::playStateSound(const std::string& oldState, const std::string& newState) {
    // Only entering "down" sounds, so "up" to "down" plays and "down" to "up" does not.
    if (newState != "down" || oldState == "down") return;
    auto host = hostComponent();
    if (const std::any* sound = host ? host->getStyle("clickSound") : nullptr) clickSound(*sound);
}

void BaseButtonSkin::commitProperties() {
    SoundAwareSkin::commitProperties();
    // The flag starts out true, so the first commit sets the opacity without any state change.
    if (!m_enabledChanged) return;
    m_enabledChanged = false;
    auto host = hostComponent();
    setAlpha(!host || host->enabled() ? 1.0f : 0.5f);
}

void BaseButtonSkin::measure() {
    // The base asks for no space; a skin with a natural size overrides this.
    setMeasuredSize(0, 0);
    setMeasuredMinSize(0, 0);
}

void BaseButtonSkin::styleChanged(const std::string& name) {
    SoundAwareSkin::styleChanged(name);
    if (name.empty() || name == "styleName") {
        invalidateSize();
        invalidateDisplayList();
    }
}

} // namespace kivora::mobile
