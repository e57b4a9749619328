#pragma once
// The frame the popup skins share: the dimming backdrop over an invisible sheet that keeps taps from
// the screens beneath, and the opening effect (the content grows in, "whoosh" as it starts).

#include "kivora/lumenfind/sound/SoundName.h"
#include "platform/events/Connection.h"
#include "platform/timing/Clock.h"

#include <cstdint>
#include <memory>

namespace platform {
class Effect;
class Graphics;
class Group;
class Parallel;
class Bean;
} // namespace platform

namespace kivora::lumenfind {

class PopupFrame {
public:
    static constexpr std::uint32_t BACK_COLOR = 0x000000;
    static constexpr float BACK_ALPHA = 0.6f;
    static constexpr float SCALE_FROM = 0.6f;
    static constexpr platform::TimeMs SCALE_MS = 700;
    static constexpr const char* SOUND_ID = "fx.popups";
    static constexpr SoundName SOUND = SoundName::Whoosh;

    // The skin's own drawing takes every tap the content does not; the backdrop only dims.
    static void paintBackdrop(platform::Graphics& sheet, platform::Graphics& backdrop, float x, float y,
                              float width, float height);
    // The content grows from SCALE_FROM with an elastic ease, alongside the skin's own step; the skin
    // (the bean) sends "whoosh" on the bus as the effect starts. The effect is played before it is answered.
    static std::shared_ptr<platform::Parallel> playOpening(platform::Bean& bean,
                                                           const std::shared_ptr<platform::Group>& content,
                                                           std::shared_ptr<platform::Effect> alongside,
                                                           platform::ConnectionBag& listeners);
};

} // namespace kivora::lumenfind
