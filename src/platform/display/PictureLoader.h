#pragma once
// Decodes picture files for the display tree and delivers them on a later loop turn, never inside
// the call that asked. Tests install a loader that holds requests until they release them.

#include "platform/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class PictureLoader {
public:
    // The picture, or nothing and the reason.
    using Done = std::function<void(std::shared_ptr<Texture> texture, const std::string& error)>;

    PictureLoader();
    virtual ~PictureLoader();
    virtual void load(const std::filesystem::path& file, Done done) = 0;
    // A load through the shared picture cache: a file asked for again while its load is under way is
    // decoded once, and everyone who asked gets that one picture (or its error), in the order asked.
    void request(const std::filesystem::path& file, Done done);
    // The loop's pump: hands over the pictures finished since the last turn (on the loop thread).
    virtual void pump() {}
    // Requests not answered yet.
    virtual std::size_t pending() const { return 0; }
    // Whether answers are ready for the next pump: the loop then runs its next turn without waiting
    // out the frame.
    virtual bool answersWaiting() const { return false; }
    // Whether pictures someone asked for are still being decoded (their answers come later).
    virtual bool decodingForAskers() const { return false; }
    // The SDL event type a loader posts when answers became ready while the loop may be asleep; it
    // only wakes the loop and is no input.
    static std::uint32_t wakeEventType();
    // A hint that the file will be asked for soon: a loader that can, starts decoding it now.
    virtual void prefetch(const std::filesystem::path& /*file*/) {}
    // Asks for the asset paths given (such as "/assets/levels/level_3/background.jpg") ahead.
    static void prefetchAssets(const std::vector<std::string>& assetPaths);

    // The process-wide loader (a DeferredPictureLoader until one is installed; nothing restores it).
    // Process-wide on purpose: bitmaps and sheets anywhere in the display tree, bean or not, load
    // through it.
    static PictureLoader& current();
    static void setCurrent(std::shared_ptr<PictureLoader> loader);

private:
    // The askers of each file under way, by its normalised path; kept by the load's answer, so that
    // an answer arriving after this loader went still reaches them.
    struct Waiting;
    std::shared_ptr<Waiting> m_waiting;
};

// Decodes in the deferred-actions step of the next loop turn (Clock::callLater).
class DeferredPictureLoader : public PictureLoader {
public:
    void load(const std::filesystem::path& file, Done done) override;
};

} // namespace platform
