#pragma once
// Makes and wires the screens' buttons: a button of the shared sheet, its press sound on the bus at
// mouse down and its action at release.

#include "kivora/lumenfind/sound/SoundName.h"
#include "platform/events/Connection.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Bean;
class Button;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class ButtonWiring {
public:
    static constexpr const char* CLICK_ID = "fx.click";
    static constexpr SoundName CLICK_SOUND = SoundName::Click;

    // A button of the shared button sheet drawn with frame + "_up" / frame + "_down" (named if a name is
    // given).
    static std::shared_ptr<kivora::mobile::SpriteSheetButton> sheetButton(const std::string& frame,
                                                                          const std::string& name = {});
    // The bean sends the press sound on the id (nothing once torn down).
    static void wire(platform::ConnectionBag& bag, platform::Button& button, platform::Bean& sender,
                     const std::string& soundId, SoundName sound, std::function<void()> onRelease);
    // A button whose press makes no sound.
    static void wireSilent(platform::ConnectionBag& bag, platform::Button& button,
                           std::function<void()> onRelease);
    // The usual menu button: "click" on "fx.click".
    static void wireClick(platform::ConnectionBag& bag, platform::Button& button, platform::Bean& sender,
                          std::function<void()> onRelease) {
        wire(bag, button, sender, CLICK_ID, CLICK_SOUND, std::move(onRelease));
    }
    // A "play" of the sound once on id.
    static void playSound(platform::Bean& sender, const std::string& id, SoundName sound, int loops = 1);
};

} // namespace kivora::lumenfind
