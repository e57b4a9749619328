/*
 * Holds the process-wide picture loader and supplies the default one, which loads a file in a
 * callback queued on the clock. Prefetching resolves asset paths and passes the files not yet in
 * the texture cache to whichever loader is installed.
 */
#include "platform/display/PictureLoader.h"

#include "platform/files/Files.h"
#include "platform/render/TextureCache.h"
#include "platform/timing/Clock.h"

namespace platform {

namespace {
std::shared_ptr<PictureLoader>& installed() {
    static std::shared_ptr<PictureLoader> loader = std::make_shared<DeferredPictureLoader>();
    return loader;
}
} // namespace

PictureLoader& PictureLoader::current() {
    return *installed();
}

void PictureLoader::setCurrent(std::shared_ptr<PictureLoader> loader) {
    // Passing null puts a new deferred loader in place, so current() can always dereference the
    // pointer.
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
    // The path and callback are captured by value because they must outlast this call.
    Clock::current().callLater([file, done = std::move(done)] {
        std::string error;
        auto texture = Texture::loadFile(file, &error);
        done(std::move(texture), error);
    });
}

} // namespace platform
