/*
 * Lets callers that ask for the same picture file while it is loading share one load, then hands
 * each of them the picture or the error. request() queues the caller under the file's path and
 * starts the virtual load() for the first one alone; a loaded picture passes through the shared
 * texture cache before the queue is answered. prefetchAssets() bypasses that queue and only gives
 * hints to the installed loader.
 */
#include "platform/display/PictureLoader.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/TextureCache.h"
#include "platform/timing/Clock.h"

#include <SDL.h>

#include <exception>
#include <unordered_map>

namespace platform {

namespace {
std::shared_ptr<PictureLoader>& installed() {
    static std::shared_ptr<PictureLoader> loader = std::make_shared<DeferredPictureLoader>();
    return loader;
}
} // namespace

struct PictureLoader::Waiting {
    std::unordered_map<std::string, std::vector<Done>> byFile;
};

PictureLoader::PictureLoader() : m_waiting(std::make_shared<Waiting>()) {}
PictureLoader::~PictureLoader() = default;

void PictureLoader::request(const std::filesystem::path& file, Done done) {
    // Normalising lets spellings such as a/./b.png and a/b.png share one entry; the same string is
    // the cache key.
    const std::string key = file.lexically_normal().string();
    auto [entry, first] = m_waiting->byFile.try_emplace(key);
    entry->second.push_back(std::move(done));
    if (!first) return;
    load(file, [waiting = m_waiting, key](std::shared_ptr<Texture> texture, const std::string& error) {
        // Two loads of one file may still finish apart (the cache was emptied meanwhile): the first
        // picture to arrive is the one shared.
        if (texture) texture = TextureCache::shared().insert(key, texture);
        auto found = waiting->byFile.find(key);
        if (found == waiting->byFile.end()) return;
        auto askers = std::move(found->second);
        // Removed before the askers run, so one that requests the same file again starts a new
        // load instead of growing the list being walked.
        waiting->byFile.erase(found);
        for (auto& asker : askers) {
            // A std::exception from one asker is logged here, and the rest still get their answer.
            try {
                asker(texture, error);
            } catch (const std::exception& e) {
                Log::error("render", std::string("picture delivery failed: ") + e.what());
            }
        }
    });
}

std::uint32_t PictureLoader::wakeEventType() {
    static const std::uint32_t type = SDL_RegisterEvents(1);
    return type;
}

PictureLoader& PictureLoader::current() {
    return *installed();
}

void PictureLoader::setCurrent(std::shared_ptr<PictureLoader> loader) {
    // Null installs a new DeferredPictureLoader, so current() has an object to dereference.
    installed() = loader ? std::move(loader) : std::make_shared<DeferredPictureLoader>();
}

void PictureLoader::prefetchAssets(const std::vector<std::string>& assetPaths) {
    for (const auto& assetPath : assetPaths) {
        if (assetPath.empty()) continue;
        auto file = Files::assetPath(assetPath);
        // A picture in memory already is shared; bad paths are reported by the load itself.
        if (file && !TextureCache::shared().find(file->lexically_normal().string()))
            current().prefetch(*file);
    }
}

void DeferredPictureLoader::load(const std::filesystem::path& file, Done done) {
    Clock::current().callLater([file, done = std::move(done)] {
        std::string error;
        auto texture = Texture::loadFile(file, &error);
        done(std::move(texture), error);
    });
}

} // namespace platform
