#pragma once
// One held sound of the sound player: where it sits, how far it got, whether it sounds.

#include "kivora/lumenfind/sound/Sound.h"
#include "platform/audio/AudioBackend.h"

#include <memory>
#include <optional>

namespace kivora::lumenfind {

class SndTree;

struct ChannelInfo {
    std::weak_ptr<SndTree> id; // its node
    std::shared_ptr<Sound> sound;
    std::optional<platform::ChannelPlay> channel; // while it sounds
    int loops = 1;                                // passes; 0 or less is endless
    int current_loop = 0;                         // passes finished
    bool paused = false;
    std::optional<platform::TimeMs> position; // where it was stopped; unset while it plays
};

} // namespace kivora::lumenfind
