/*
 * Builds sound events, resolving a sound only for plays.
 */
#include "kivora/lumenfind/sound/SoundEvent.h"

namespace kivora::lumenfind {

SoundEvent::SoundEvent(std::string type, std::string id, const SoundValue& snd, int loops)
    : platform::Event(std::move(type)), id(std::move(id)) {
    // The type argument was moved into the base, so the base's is read.
    if (this->type() == EVENT_PLAY) {
        this->snd = SoundMap::getSound(snd);
        this->loops = loops;
    }
}

} // namespace kivora::lumenfind
