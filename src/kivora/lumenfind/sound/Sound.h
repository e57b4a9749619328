#pragma once
// One playable sound: a loaded sound's samples or a stream, on the backend that loaded it.

#include "platform/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace kivora::lumenfind {

class Sound {
public:
    // keep: what must stay alive while this sound does (a class's loaded samples); owned: the handle is
    // this sound's own (a stream) and closing frees it.
    Sound(std::shared_ptr<platform::AudioBackend> backend, platform::SoundHandle handle, bool owned,
          std::shared_ptr<const void> keep = {});
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Frees a stream (which ends its download); safe to repeat.
    void close();
    bool closed() const { return m_closed; }

    platform::SoundHandle handle() const { return m_closed ? 0 : m_handle; }
    const std::shared_ptr<platform::AudioBackend>& backend() const { return m_backend; }
    bool streamed() const { return m_owned; }

    // A stream's address and buffer time (empty and 0 for a loaded sound).
    std::string address;
    platform::TimeMs bufferTime = 0;

private:
    std::shared_ptr<platform::AudioBackend> m_backend;
    platform::SoundHandle m_handle;
    bool m_owned;
    bool m_closed = false;
    std::shared_ptr<const void> m_keep;
};

} // namespace kivora::lumenfind
