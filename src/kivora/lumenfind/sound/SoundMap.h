#pragma once
// Looks up the sound of a request: the game's own effects by name (the entries of the bundle
// "sounds"), narrations in the bundle "level_sounds", and otherwise a stream from a web address.

#include "kivora/lumenfind/sound/SoundClass.h"
#include "platform/timing/Clock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kivora::lumenfind {

// What a request may name as its sound: nothing, a name (or address), a list to pick one from at
// random, or a sound class.
using SoundValue =
    std::variant<std::monostate, std::string, std::vector<std::string>, std::shared_ptr<SoundClass>>;

class SoundMap {
public:
    static constexpr platform::TimeMs DEFAULT_BUFFER_TIME = 3000;
    static constexpr const char* BUNDLE = "level_sounds";
    // The game's own sounds: their names are this bundle's keys.
    static constexpr const char* SOUNDS_BUNDLE = "sounds";

    // Where a sound's file is: (bundle, key) → file; an empty bundle asks for one of the game's own.
    using FileLookup = std::function<std::optional<std::filesystem::path>(const std::string& bundle,
                                                                          const std::string& key)>;

    static SoundRef getSound(const SoundValue& value);
    // The class under that name in "level_sounds", or nothing.
    static std::shared_ptr<SoundClass> getClass(const std::string& name);
    // One of the game's own sounds, or nothing when the name is not one of them.
    static std::shared_ptr<SoundClass> embedded(const std::string& name);
    static bool isEmbedded(const std::string& name);

    // Tests point the lookup at files of their own; an empty one restores the resource bundles.
    static void setFileLookup(FileLookup lookup);
    // The random source for picking from a list: a number in [0, 1); empty restores the default.
    static void setRandom(std::function<double()> random);
    // The sound device that streams open on, handed over once by the application (none: a silent one).
    static void setBackend(std::shared_ptr<platform::AudioBackend> backend);

private:
    static std::shared_ptr<SoundClass> classFor(const std::string& bundle, const std::string& name);
    static SoundRef stream(const std::string& text);
};

} // namespace kivora::lumenfind
