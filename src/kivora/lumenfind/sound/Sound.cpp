/*
 * Frees a sound's handle at most once, and only when the sound owns it; a loaded sound just gives
 * up its share of the samples.
 */
#include "kivora/lumenfind/sound/Sound.h"

namespace kivora::lumenfind {

Sound::Sound(std::shared_ptr<platform::AudioBackend> backend, platform::SoundHandle handle, bool owned,
             std::shared_ptr<const void> keep)
    : m_backend(std::move(backend)), m_handle(handle), m_owned(owned), m_keep(std::move(keep)) {}

Sound::~Sound() {
    close();
}

void Sound::close() {
    if (m_closed) return;
    m_closed = true;
    if (m_owned && m_backend && m_handle) m_backend->unload(m_handle);
    m_keep.reset();
}

} // namespace kivora::lumenfind
