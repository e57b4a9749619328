#pragma once
// What screens, popups and the application ask of the sound player.

#include "kivora/lumenfind/sound/SoundClass.h"

#include <optional>
#include <string>

namespace kivora::lumenfind {

class SoundEvent;

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;

    virtual void play(const std::string& id, const SoundRef& snd, int loops) = 0;
    virtual void stop(const std::string& pattern) = 0;
    virtual void pause(const std::string& pattern) = 0;
    virtual void unpause(const std::string& pattern) = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void setMute(const std::string& id, std::optional<bool> mute) = 0;
    virtual bool getMute(const std::string& id) = 0;
    virtual void setVolume(const std::string& id, std::optional<double> volume) = 0;
    virtual double getVolume(const std::string& id) = 0;

    // Carries out a request forwarded from the bus. A malformed id is logged here, so a broken
    // request never ends the handler that forwards it.
    void handleRequest(const SoundEvent& request);
};

} // namespace kivora::lumenfind
