/*
 * Turns a request's value into a sound class or an open stream. A name is tried as one of the
 * game's own sounds, then as a narration, and last as a web address; a list first gives up one
 * random name to the same path. Classes found are cached in a state shared by the static methods,
 * while streams open on a separately held backend, silent until setBackend() hands one over.
 */
#include "kivora/lumenfind/sound/SoundMap.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/log/Log.h"
#include "platform/resources/ResourceBundles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <random>
#include <system_error>

namespace kivora::lumenfind {

namespace {
const char* TAG = "sound";

// The game's own sounds are the entries of the bundle "sounds"; the narrations those of "level_sounds".
std::optional<std::filesystem::path> bundleLookup(const std::string& bundle, const std::string& key) {
    // An empty bundle comes from embedded() alone, which has already checked that the key exists.
    if (bundle.empty()) return platform::ResourceBundles::getFilePath(SoundMap::SOUNDS_BUNDLE, key);
    if (!platform::ResourceBundles::has(bundle, key)) return std::nullopt;
    return platform::ResourceBundles::getFilePath(bundle, key);
}

struct State {
    SoundMap::FileLookup lookup = bundleLookup;
    std::function<double()> random;
    std::mt19937 engine{std::random_device{}()};
    // One class per file name, so that the loaded samples of a sound are shared by its instances.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<SoundClass>> classes;
};

State& state() {
    static State s;
    return s;
}

std::shared_ptr<platform::AudioBackend>& streamBackend() {
    static std::shared_ptr<platform::AudioBackend> backend = std::make_shared<platform::NullAudioBackend>();
    return backend;
}

double nextRandom() {
    auto& s = state();
    if (s.random) return s.random();
    return std::uniform_real_distribution<double>(0.0, 1.0)(s.engine);
}

// A buffer time written after the address: a whole number, else the default.
platform::TimeMs bufferOf(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    auto last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return SoundMap::DEFAULT_BUFFER_TIME;
    long long value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Trailing characters make the whole text invalid: " 5000 " gives 5000, but "5000ms" stops at
    // the m and gives 3000, as does 0.
    if (ec != std::errc() || ptr != end || value == 0) return SoundMap::DEFAULT_BUFFER_TIME;
    return static_cast<platform::TimeMs>(value);
}
} // namespace

bool SoundMap::isEmbedded(const std::string& name) {
    return !name.empty() && platform::ResourceBundles::has(SOUNDS_BUNDLE, name);
}

std::shared_ptr<SoundClass> SoundMap::classFor(const std::string& bundle, const std::string& name) {
    auto& s = state();
    auto key = std::make_pair(bundle, name);
    if (auto it = s.classes.find(key); it != s.classes.end()) return it->second;
    auto file = s.lookup ? s.lookup(bundle, name) : std::nullopt;
    // A failed lookup is not remembered, so the same name is looked up again next time.
    if (!file) return nullptr;
    // An empty bundle also decides that the samples stay loaded.
    auto cls = std::make_shared<SoundClass>(name, *file, bundle.empty());
    s.classes.emplace(key, cls);
    return cls;
}

std::shared_ptr<SoundClass> SoundMap::embedded(const std::string& name) {
    if (!isEmbedded(name)) return nullptr;
    auto cls = classFor("", name);
    if (!cls) platform::Log::warning(TAG, "no file for the sound \"" + name + "\"");
    return cls;
}

std::shared_ptr<SoundClass> SoundMap::getClass(const std::string& name) {
    if (name.empty()) return nullptr;
    return classFor(BUNDLE, name);
}

SoundRef SoundMap::stream(const std::string& text) {
    // "address" or "address,buffer"; anything after a second comma is ignored.
    auto comma = text.find(',');
    std::string address = text.substr(0, comma);
    platform::TimeMs buffer = DEFAULT_BUFFER_TIME;
    if (comma != std::string::npos) {
        auto next = text.find(',', comma + 1);
        // With "address,5000,x" the commas sit at 7 and 12, so 12 - 7 - 1 = 4 characters are taken
        // from 8: "5000".
        buffer = bufferOf(
            text.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
    }
    // Only web addresses are streamed: a name that is no sound must not reach local files or other schemes.
    if (!platform::AudioBackend::isWebAddress(address)) {
        platform::Log::warning(TAG, "no sound named \"" + address + "\"");
        return std::monostate{};
    }
    auto backend = streamBackend();
    auto sound = std::make_shared<Sound>(backend, backend->loadStream(address, buffer), true);
    sound->address = address;
    sound->bufferTime = buffer;
    return sound;
}

// Streams opened earlier keep their own backend. A player sounds a stream only on the backend that
// opened it, so both must be given the same one.
void SoundMap::setBackend(std::shared_ptr<platform::AudioBackend> backend) {
    streamBackend() = backend ? std::move(backend) : std::make_shared<platform::NullAudioBackend>();
}

SoundRef SoundMap::getSound(const SoundValue& value) {
    if (auto* cls = std::get_if<std::shared_ptr<SoundClass>>(&value)) {
        if (*cls) return *cls;
        return std::monostate{};
    }
    if (auto* list = std::get_if<std::vector<std::string>>(&value)) {
        if (list->empty()) return std::monostate{};
        // A draw of 0.7 from three names gives floor(2.1) = 2, the last; the min below keeps a
        // source that returns 1.0 from reaching index 3.
        auto index = static_cast<std::size_t>(std::floor(nextRandom() * static_cast<double>(list->size())));
        index = std::min(index, list->size() - 1);
        return getSound((*list)[index]);
    }
    if (auto* name = std::get_if<std::string>(&value)) {
        // A name of the game's own ends here even when its file is missing: it never falls through
        // to the narrations or to streaming.
        if (isEmbedded(*name)) {
            if (auto cls = embedded(*name)) return cls;
            return std::monostate{};
        }
        if (auto cls = getClass(*name)) return cls;
        return stream(*name);
    }
    return std::monostate{};
}

void SoundMap::setFileLookup(FileLookup lookup) {
    auto& s = state();
    s.lookup = lookup ? std::move(lookup) : FileLookup(bundleLookup);
    // Cached classes carry paths from the old lookup, so they go; isEmbedded() still asks the
    // resource bundles, whatever the lookup.
    s.classes.clear();
}

void SoundMap::setRandom(std::function<double()> random) {
    state().random = std::move(random);
}

} // namespace kivora::lumenfind
