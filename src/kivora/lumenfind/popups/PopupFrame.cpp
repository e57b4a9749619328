/*
 * Paints a popup's backdrop and plays its opening, holding no state of its own: the caller
 * supplies the graphics, the content and the listener bag, and receives the effect so that it can
 * stop it later.
 */
#include "kivora/lumenfind/popups/PopupFrame.h"

#include "kivora/lumenfind/sound/SoundEvent.h"
#include "platform/display/Graphics.h"
#include "platform/effects/EffectEvent.h"
#include "platform/effects/Parallel.h"
#include "platform/effects/Scale.h"
#include "platform/inject/Bean.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

void PopupFrame::paintBackdrop(platform::Graphics& sheet, platform::Graphics& backdrop, float x, float y,
                               float width, float height) {
    // Both drawings are cleared because layout repaints them; two 0.6 fills left on top of each
    // other would darken to 0.84.
    sheet.clear();
    sheet.fillRect(x, y, width, height, BACK_COLOR, 0);
    backdrop.clear();
    backdrop.fillRect(x, y, width, height, BACK_COLOR, BACK_ALPHA);
}

std::shared_ptr<platform::Parallel> PopupFrame::playOpening(platform::Bean& bean,
                                                            const std::shared_ptr<platform::Group>& content,
                                                            std::shared_ptr<platform::Effect> alongside,
                                                            platform::ConnectionBag& listeners) {
    auto effect = std::make_shared<platform::Parallel>();
    auto grow = std::make_shared<platform::Scale>(content);
    grow->scaleXFrom = grow->scaleYFrom = SCALE_FROM;
    grow->scaleXTo = grow->scaleYTo = 1.0f;
    grow->setDuration(SCALE_MS);
    grow->setEaser(platform::Easing::elastic(platform::EaseMode::Out, 1.0, 0.4));
    effect->addChild(grow);
    effect->addChild(std::move(alongside));
    // The listener is attached before play so that it is in place when the effect starts. It holds
    // the bean by reference, so the connection in the bag must not outlive the bean.
    listeners += effect->addEventListener(platform::EffectEvent::EFFECT_START, [&bean](platform::Event&) {
        SoundEvent whoosh(SoundEvent::EVENT_PLAY, SOUND_ID, SOUND);
        bean.dispatch(whoosh);
    });
    effect->play();
    return effect;
}

} // namespace kivora::lumenfind
