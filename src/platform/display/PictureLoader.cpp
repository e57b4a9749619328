#include "platform/display/PictureLoader.h"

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
    installed() = loader ? std::move(loader) : std::make_shared<DeferredPictureLoader>();
}

void DeferredPictureLoader::load(const std::filesystem::path& file, Done done) {
    Clock::current().callLater([file, done = std::move(done)] {
        std::string error;
        auto texture = Texture::loadFile(file, &error);
        done(std::move(texture), error);
    });
}

} // namespace platform
