/*
 * Builds buttons from the shared sheet and connects them through two separate listeners: the press
 * sends a sound event through the sender bean, and the click runs the action. wire adds the sound
 * and leaves the action to wireSilent, so both kinds of button act the same on release.
 */
#include "kivora/lumenfind/views/skins/ButtonWiring.h"

#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/MouseEvent.h"
#include "platform/inject/Bean.h"
#include "platform/ui/Button.h"

namespace kivora::lumenfind {

std::shared_ptr<kivora::mobile::SpriteSheetButton> ButtonWiring::sheetButton(const std::string& frame,
                                                                             const std::string& name) {
    auto button = std::make_shared<kivora::mobile::SpriteSheetButton>();
    if (!name.empty()) button->setName(name);
    button->setData(ButtonAssets::getSpriteSheetData());
    button->setStyle("frameUp", frame + "_up");
    button->setStyle("frameDown", frame + "_down");
    return button;
}

void ButtonWiring::wire(platform::ConnectionBag& bag, platform::Button& button, platform::Bean& sender,
                        const std::string& soundId, SoundName sound, std::function<void()> onRelease) {
    // The bag belongs to the owner of the button and the sender, so neither outlives these listeners.
    bag +=
        button.addEventListener(platform::Button::BUTTON_DOWN, [&sender, soundId, sound](platform::Event&) {
            playSound(sender, soundId, sound);
        });
    wireSilent(bag, button, std::move(onRelease));
}

void ButtonWiring::wireSilent(platform::ConnectionBag& bag, platform::Button& button,
                              std::function<void()> onRelease) {
    // An empty function gets no listener, because calling it at the click would throw
    // std::bad_function_call.
    if (onRelease)
        bag += button.addEventListener(platform::MouseEvent::CLICK,
                                       [action = std::move(onRelease)](platform::Event&) { action(); });
}

void ButtonWiring::playSound(platform::Bean& sender, const std::string& id, SoundName sound, int loops) {
    SoundEvent e(SoundEvent::EVENT_PLAY, id, sound, loops);
    sender.dispatch(e);
}

} // namespace kivora::lumenfind
