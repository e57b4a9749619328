#include "platform/display/ThreadedPictureLoader.h"

#include "platform/log/Log.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

ThreadedPictureLoader::ThreadedPictureLoader(int workers) {
    for (int i = 0; i < std::max(workers, 1); ++i)
        m_workers.emplace_back([this] { work(); });
}

ThreadedPictureLoader::~ThreadedPictureLoader() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& t : m_workers)
        t.join();
    for (auto& job : m_finished)
        if (job.pixels) SDL_FreeSurface(job.pixels);
}

void ThreadedPictureLoader::load(const std::filesystem::path& file, Done done) {
    const std::uint64_t id = m_nextId++;
    m_callbacks.emplace(id, std::move(done));
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(Job{id, file, nullptr, {}});
    }
    m_wake.notify_one();
}

void ThreadedPictureLoader::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_decoding;
        lock.unlock();
        job.pixels = Texture::decodeFile(job.file, &job.error);
        lock.lock();
        --m_decoding;
        m_finished.push_back(std::move(job));
        m_decoded.notify_all();
    }
}

void ThreadedPictureLoader::waitUntilDecoded() {
    std::unique_lock lock(m_mutex);
    m_decoded.wait(lock, [this] { return m_stopping || (m_queue.empty() && m_decoding == 0); });
}

void ThreadedPictureLoader::pump() {
    std::vector<Job> batch;
    {
        std::lock_guard lock(m_mutex);
        batch.swap(m_finished);
    }
    // Callbacks may ask for more pictures; those come at a later pump.
    for (auto& job : batch) {
        auto texture = job.pixels ? Texture::fromSurface(job.pixels) : nullptr;
        if (!texture) {
            if (job.error.empty()) job.error = "cannot read picture " + job.file.string();
            Log::warning("render", job.error);
        }
        auto it = m_callbacks.find(job.id);
        if (it == m_callbacks.end()) continue;
        Done done = std::move(it->second);
        m_callbacks.erase(it);
        try {
            done(std::move(texture), job.error);
        } catch (const std::exception& e) {
            Log::error("render", std::string("picture delivery failed: ") + e.what());
        }
    }
}

} // namespace platform
