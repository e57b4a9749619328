/*
 * Adds a sound hook to state changes and sends click sounds as events, leaving playback to
 * listeners.
 */
#include "kivora/mobile/components/skins/SoundAwareSkin.h"

#include "kivora/mobile/events/SoundEvent.h"

namespace kivora::mobile {

void SoundAwareSkin::clickSound(const std::any& sound) {
    if (!sound.has_value()) return;
    // Only an empty std::string is dropped here; values of other types pass through.
    if (auto text = std::any_cast<std::string>(&sound); text && text->empty()) return;
    SoundEvent e(SoundEvent::CLICK_SOUND, sound, true);
    dispatchEvent(e);
}

void SoundAwareSkin::stateChanged(const std::string& oldState, const std::string& newState) {
    platform::Skin::stateChanged(oldState, newState);
    // The base class handles the change before the hook runs.
    if (isOnStage()) playStateSound(oldState, newState);
}

} // namespace kivora::mobile
