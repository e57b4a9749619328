/*
 * Loads a file's samples on first use and shares them among the instances made from it, unloading
 * them when the last holder lets go.
 */
#include "kivora/lumenfind/sound/SoundClass.h"

#include "platform/log/Log.h"

namespace kivora::lumenfind {

SoundClass::Loaded::~Loaded() {
    if (auto b = backend.lock()) b->unload(handle);
}

SoundClass::SoundClass(std::string name, std::filesystem::path file, bool keepLoaded)
    : m_name(std::move(name)), m_file(std::move(file)), m_keepLoaded(keepLoaded) {}

std::shared_ptr<Sound>
SoundClass::makeInstance(const std::shared_ptr<platform::AudioBackend>& backend) const {
    if (!backend) return nullptr;
    auto loaded = m_loaded.lock();
    // Samples belong to the backend that loaded them, so another backend means a fresh load; the
    // old samples live on while an instance still holds them.
    if (!loaded || loaded->backend.lock() != backend) {
        platform::SoundHandle handle = backend->loadChunk(m_file);
        if (!handle) {
            platform::Log::warning("sound", "sound \"" + m_name + "\" cannot be loaded");
            return nullptr;
        }
        loaded = std::make_shared<Loaded>();
        loaded->backend = backend;
        loaded->handle = handle;
        m_loaded = loaded;
        if (m_keepLoaded) m_kept = loaded;
    }
    return std::make_shared<Sound>(backend, loaded->handle, false, loaded);
}

} // namespace kivora::lumenfind
