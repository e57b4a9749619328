#pragma once
// What every fuzz target shares: a private storage and an assets folder of its own in a temporary
// folder, the manual clock, a silent log, and an HTTP client that answers every request with the
// bytes under test.

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/timing/Clock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz {

inline std::string bytesOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Made once per process; each input starts from an empty private folder.
inline const std::filesystem::path& sandbox() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumenfind-fuzz-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        std::filesystem::path root = made ? made : pattern;
        std::filesystem::create_directories(root / "assets" / "bundles");
        platform::Files::setAssetsDir(root / "assets");
        platform::Log::setSink([](platform::LogLevel, std::string_view, std::string_view) {});
        return root;
    }();
    return dir;
}

inline std::filesystem::path freshPrivateDir() {
    const auto dir = sandbox() / "private";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    platform::Files::setPrivateDir(dir);
    platform::Clock::setCurrent(std::make_shared<platform::Clock>());
    return dir;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Answers every request, on the next pump, with one body.
class EchoHttpClient : public platform::HttpClient {
public:
    explicit EchoHttpClient(std::string body) : m_body(std::move(body)) {}
    RequestId get(const std::string&, Callback done, long, std::size_t cap) override {
        return add(std::move(done), cap);
    }
    RequestId postJson(const std::string&, const std::string&, Callback done, long,
                       std::size_t cap) override {
        return add(std::move(done), cap);
    }
    void cancel(RequestId id) override {
        for (auto& p : m_pending)
            if (p.id == id) p.done = nullptr;
    }
    void pump() override {
        auto batch = std::move(m_pending);
        m_pending.clear();
        for (auto& p : batch) {
            if (!p.done) continue;
            platform::HttpResponse response;
            // The cap as the real client applies it.
            if (m_body.size() > p.cap) {
                response.tooLarge = true;
                response.error = "too large";
            } else {
                response.ok = true;
                response.status = 200;
                response.body = m_body;
            }
            p.done(response);
        }
    }
    std::size_t activeCount() const override { return m_pending.size(); }

private:
    struct Pending {
        RequestId id;
        Callback done;
        std::size_t cap;
    };
    RequestId add(Callback done, std::size_t cap) {
        m_pending.push_back({++m_next, std::move(done), cap});
        return m_next;
    }
    std::string m_body;
    std::vector<Pending> m_pending;
    RequestId m_next = 0;
};

} // namespace fuzz
