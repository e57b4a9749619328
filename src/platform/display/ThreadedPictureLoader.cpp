#include "platform/display/ThreadedPictureLoader.h"

#include "platform/log/Log.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

ThreadedPictureLoader::ThreadedPictureLoader(int workers) {
#ifdef __GLIBC__
    // Pixels are decoded on the workers and let go on the loop thread. With a heap of its own per
    // thread, what one entry's pictures freed stays with the worker heaps that made them and is
    // seldom what the next decode is given: a process kept tens of megabytes free but resident. One
    // heap for all serves each decode from what the last screen let go.
    mallopt(M_ARENA_MAX, 1);
#endif
    for (int i = 0; i < std::max(workers, 1); ++i)
        if (SDL_Thread* t = SDL_CreateThread(&ThreadedPictureLoader::workerMain, "pictures", this))
            m_workers.push_back(t);
    if (m_workers.empty()) Log::error("render", std::string("no picture worker: ") + SDL_GetError());
}

ThreadedPictureLoader::~ThreadedPictureLoader() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Workers must be joined before the lists are freed, because one still decoding adds its
    // surface to the finished list first. Jobs left in the queue have no pixels yet.
    for (SDL_Thread* t : m_workers)
        SDL_WaitThread(t, nullptr);
    auto free = [](Job& job) {
        if (job.pixels) SDL_FreeSurface(job.pixels);
    };
    std::for_each(m_finished.begin(), m_finished.end(), free);
    std::for_each(m_unclaimed.begin(), m_unclaimed.end(), free);
}

namespace {
constexpr std::size_t MAX_UNCLAIMED = 32;
}

void ThreadedPictureLoader::enqueue(std::uint64_t id, const std::filesystem::path& file, bool asked) {
    {
        std::lock_guard lock(m_mutex);
        std::error_code unknown;
        const std::uintmax_t bytes = std::filesystem::file_size(file, unknown);
        m_queue.push_back(Job{id, file, nullptr, {}, {}, unknown ? 0 : bytes});
        if (asked) m_asked.insert(id);
    }
    m_wake.notify_one();
}

void ThreadedPictureLoader::load(const std::filesystem::path& file, Done done) {
    auto ahead = m_prefetched.find(file.lexically_normal().string());
    if (ahead == m_prefetched.end()) {
        const std::uint64_t id = m_nextId++;
        m_callbacks.emplace(id, std::move(done));
        enqueue(id, file, true);
        return;
    }
    // Prefetched: its result is handed to this caller by a pump, never inside this call (by the one
    // under way when it is in the batch that pump is handing over).
    const std::uint64_t id = ahead->second;
    m_prefetched.erase(ahead);
    m_callbacks.emplace(id, std::move(done));
    auto kept =
        std::find_if(m_unclaimed.begin(), m_unclaimed.end(), [id](const Job& j) { return j.id == id; });
    std::lock_guard lock(m_mutex);
    if (kept != m_unclaimed.end()) {
        m_finished.push_back(std::move(*kept));
        m_unclaimed.erase(kept);
    } else if (!m_delivering.count(id) && std::none_of(m_finished.begin(), m_finished.end(),
                                                       [id](const Job& j) { return j.id == id; })) {
        m_asked.insert(id); // still decoding
    }
}

void ThreadedPictureLoader::prefetch(const std::filesystem::path& file) {
    const std::string key = file.lexically_normal().string();
    if (m_prefetched.count(key)) return;
    const std::uint64_t id = m_nextId++;
    m_prefetched.emplace(key, id);
    enqueue(id, file, false);
}

int ThreadedPictureLoader::workerMain(void* self) {
    static_cast<ThreadedPictureLoader*>(self)->work();
    return 0;
}

void ThreadedPictureLoader::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        // Pictures someone waits for before prefetches, and of those the largest file first: a
        // screen's long decodes start at once and the small ones fill in around them, so the last of
        // its pictures is in sooner than in the order asked.
        const auto next =
            std::max_element(m_queue.begin(), m_queue.end(), [this](const Job& a, const Job& b) {
                const bool askedA = m_asked.count(a.id) != 0, askedB = m_asked.count(b.id) != 0;
                return askedA != askedB ? askedB : a.bytes < b.bytes;
            });
        Job job = std::move(*next);
        m_queue.erase(next);
        ++m_decoding;
        lock.unlock();
        job.pixels = Texture::decodeFile(job.file, &job.error);
        if (job.pixels) job.opacity = Texture::opacityOf(job.pixels);
        lock.lock();
        --m_decoding;
        const bool asked = m_asked.erase(job.id) != 0;
        m_finished.push_back(std::move(job));
        m_decoded.notify_all();
        if (asked && !m_wakeSent && SDL_WasInit(SDL_INIT_EVENTS)) {
            m_wakeSent = true;
            SDL_Event wake{};
            wake.type = wakeEventType();
            SDL_PushEvent(&wake);
        }
    }
}

void ThreadedPictureLoader::waitUntilDecoded() {
    if (m_workers.empty()) return; // the pump decodes then
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough, as a worker may have taken the last job and still be decoding
    // it; the count covers that gap.
    m_decoded.wait(lock, [this] { return m_stopping || (m_queue.empty() && m_decoding == 0); });
}

bool ThreadedPictureLoader::answersWaiting() const {
    std::lock_guard lock(m_mutex);
    // Without a worker the pump decodes what is queued.
    if (m_workers.empty() && !m_queue.empty()) return true;
    return std::any_of(m_finished.begin(), m_finished.end(),
                       [this](const Job& job) { return m_callbacks.count(job.id) != 0; });
}

bool ThreadedPictureLoader::decodingForAskers() const {
    std::lock_guard lock(m_mutex);
    return !m_asked.empty();
}

void ThreadedPictureLoader::pump() {
    std::vector<Job> batch;
    {
        std::lock_guard lock(m_mutex);
        // Without a worker (the system refused threads) the pump decodes, still on a later turn.
        for (; m_workers.empty() && !m_queue.empty(); m_queue.pop_front()) {
            Job& job = m_queue.front();
            job.pixels = Texture::decodeFile(job.file, &job.error);
            m_asked.erase(job.id);
            m_finished.push_back(std::move(job));
        }
        batch.swap(m_finished);
        m_wakeSent = false;
    }
    // A callback of this batch may claim a prefetch further on in it: that one is decoded already.
    m_delivering.clear();
    for (const Job& job : batch)
        m_delivering.insert(job.id);
    // Callbacks may ask for more pictures; those come at a later pump.
    for (auto& job : batch) {
        auto it = m_callbacks.find(job.id);
        if (it == m_callbacks.end()) {
            // A prefetch nobody asked for yet: kept for its load, the oldest let go beyond a few.
            m_unclaimed.push_back(std::move(job));
            if (m_unclaimed.size() > MAX_UNCLAIMED) {
                const Job& oldest = m_unclaimed.front();
                if (oldest.pixels) SDL_FreeSurface(oldest.pixels);
                std::erase_if(m_prefetched, [&](const auto& e) { return e.second == oldest.id; });
                m_unclaimed.pop_front();
            }
            continue;
        }
        Done done = std::move(it->second);
        m_callbacks.erase(it);
        auto texture = job.pixels ? Texture::fromFile(job.pixels, job.file, job.opacity) : nullptr;
        job.pixels = nullptr;
        if (!texture) {
            if (job.error.empty()) job.error = "cannot read picture " + job.file.string();
            Log::warning("render", job.error);
        }
        try {
            done(std::move(texture), job.error);
        } catch (const std::exception& e) {
            Log::error("render", std::string("picture delivery failed: ") + e.what());
        }
    }
    m_delivering.clear();
}

} // namespace platform
