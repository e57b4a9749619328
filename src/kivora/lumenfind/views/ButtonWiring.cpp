/*
 * Ties a button's press to a sound and its click to an action: BUTTON_DOWN makes the sender
 * dispatch a SoundEvent, and CLICK runs the callback. Either half is left out when its sound id or
 * callback is empty, and the connections go into the caller's bag, which decides how long they
 * last.
 */
#include "kivora/lumenfind/views/ButtonWiring.h"

#include "kivora/lumenfind/events/SoundEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/inject/Bean.h"
#include "platform/ui/Button.h"

namespace kivora::lumenfind {

void ButtonWiring::wire(platform::ConnectionBag& bag, platform::Button& button, platform::Bean& sender,
                        const std::string& soundId, const std::string& sound,
                        std::function<void()> onRelease) {
    // The bag belongs to the owner of the button and the sender, so neither outlives these listeners.
    if (!soundId.empty())
        bag += button.addEventListener(
            platform::Button::BUTTON_DOWN,
            [&sender, soundId, sound](platform::Event&) { playSound(sender, soundId, sound); });
    // Calling an empty std::function throws, so a button without an action gets no click listener.
    if (onRelease)
        bag += button.addEventListener(platform::MouseEvent::CLICK,
                                       [action = std::move(onRelease)](platform::Event&) { action(); });
}

void ButtonWiring::playSound(platform::Bean& sender, const std::string& id, const std::string& sound,
                             int loops) {
    SoundEvent e(SoundEvent::EVENT_PLAY, id, sound, loops);
    sender.dispatch(e);
}

} // namespace kivora::lumenfind
