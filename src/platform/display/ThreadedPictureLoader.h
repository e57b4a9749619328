#pragma once
// Decodes picture files on worker threads, so that a screen full of pictures does not stall the
// loop; the finished pixels reach their callers on the loop thread, in pump(), never inside load().

#include "platform/display/PictureLoader.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Surface;
struct SDL_Thread;

namespace platform {

class ThreadedPictureLoader : public PictureLoader {
public:
    explicit ThreadedPictureLoader(int workers = 4);
    // Stops the workers; results not yet handed over are dropped and their callbacks never run.
    ~ThreadedPictureLoader() override;
    ThreadedPictureLoader(const ThreadedPictureLoader&) = delete;
    ThreadedPictureLoader& operator=(const ThreadedPictureLoader&) = delete;

    void load(const std::filesystem::path& file, Done done) override;
    void pump() override;
    // Decodes now for a load of the same file that comes later; the few latest results that nobody
    // asked for are kept.
    void prefetch(const std::filesystem::path& file) override;

    // Requests not handed over yet.
    std::size_t pending() const override { return m_callbacks.size(); }
    // Decoded pictures someone asked for, waiting for the pump (prefetches nobody asked for yet do
    // not count).
    bool answersWaiting() const override;
    bool decodingForAskers() const override;
    // Blocks until every request made so far is decoded (tests and benchmarks; the loop never waits).
    void waitUntilDecoded();

private:
    struct Job {
        std::uint64_t id = 0;
        std::filesystem::path file;
        SDL_Surface* pixels = nullptr;
        std::string error;
        std::optional<Texture::Opacity> opacity; // found by the worker with the pixels
        std::uintmax_t bytes = 0;                // the file's size when queued
    };
    void work();
    static int workerMain(void* self);

    void enqueue(std::uint64_t id, const std::filesystem::path& file, bool asked);

    // Loop thread only: the callbacks, which may hold game objects.
    std::unordered_map<std::uint64_t, Done> m_callbacks;
    std::uint64_t m_nextId = 1;
    // Prefetches not asked for yet, by normalised path: under way, or decoded and kept.
    std::unordered_map<std::string, std::uint64_t> m_prefetched;
    std::deque<Job> m_unclaimed;
    std::unordered_set<std::uint64_t> m_delivering; // the batch the pump is handing over now

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_decoded;
    std::deque<Job> m_queue;
    std::vector<Job> m_finished;
    std::size_t m_decoding = 0;
    // Jobs under way that someone asked for: their end wakes the loop, once until the next pump.
    std::unordered_set<std::uint64_t> m_asked;
    bool m_wakeSent = false;
    bool m_stopping = false;
    // SDL threads, so that SDL's per-thread error text is freed when they end.
    std::vector<SDL_Thread*> m_workers;
};

} // namespace platform
