/*
 * Turns sound request events into calls on the player's own methods, chosen by the event's type.
 */
#include "kivora/lumenfind/sound/ISoundPlayer.h"

#include "kivora/lumenfind/sound/MalformedSndIdError.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "platform/log/Log.h"

namespace kivora::lumenfind {

// Types that match no branch, such as the announcements "added" and "removed", are ignored. Only a
// malformed id is caught; other exceptions pass to the caller.
void ISoundPlayer::handleRequest(const SoundEvent& request) {
    try {
        const auto& type = request.type();
        if (type == SoundEvent::EVENT_PLAY)
            play(request.id, request.snd, request.loops);
        else if (type == SoundEvent::EVENT_STOP)
            stop(request.id);
        else if (type == SoundEvent::EVENT_PAUSE)
            pause(request.id);
        else if (type == SoundEvent::EVENT_UNPAUSE)
            unpause(request.id);
    } catch (const MalformedSndIdError& ex) {
        platform::Log::error("sound",
                             std::string("sound request \"") + request.type() + "\" refused: " + ex.what());
    }
}

} // namespace kivora::lumenfind
