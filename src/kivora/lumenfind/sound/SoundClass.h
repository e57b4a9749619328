#pragma once
// A sound file the game knows by name; each play makes a new instance of it.

#include "kivora/lumenfind/sound/Sound.h"

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace kivora::lumenfind {

class SoundClass {
public:
    // keepLoaded: the samples stay in memory for the run (short effects heard again and again);
    // otherwise they are freed once no instance is left (a level's narration).
    SoundClass(std::string name, std::filesystem::path file, bool keepLoaded);

    // A new instance on the backend, or nothing (logged) when the file cannot be loaded.
    std::shared_ptr<Sound> makeInstance(const std::shared_ptr<platform::AudioBackend>& backend) const;

    const std::string& name() const { return m_name; }
    const std::filesystem::path& file() const { return m_file; }

private:
    struct Loaded {
        std::weak_ptr<platform::AudioBackend> backend;
        platform::SoundHandle handle = 0;
        ~Loaded();
    };

    std::string m_name;
    std::filesystem::path m_file;
    bool m_keepLoaded;
    mutable std::weak_ptr<Loaded> m_loaded;
    mutable std::shared_ptr<Loaded> m_kept;
};

// A request's sound once looked up: nothing, a sound class, or a sound object (a stream).
using SoundRef = std::variant<std::monostate, std::shared_ptr<SoundClass>, std::shared_ptr<Sound>>;

} // namespace kivora::lumenfind
