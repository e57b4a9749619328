#pragma once
// A picture loader that holds every request until the test releases or fails it.

#include "platform/display/PictureLoader.h"

#include <cstddef>
#include <deque>
#include <string>

namespace platform::test {

class HeldPictureLoader : public PictureLoader {
public:
    struct Request {
        std::filesystem::path file;
        Done done;
    };

    void load(const std::filesystem::path& file, Done done) override {
        m_requests.push_back({file, std::move(done)});
    }

    std::size_t pending() const override { return m_requests.size(); }
    const std::deque<Request>& requests() const { return m_requests; }

    // Delivers the oldest request with the file decoded (or its decoding error).
    void releaseNext() {
        Request r = take();
        std::string error;
        auto tex = Texture::loadFile(r.file, &error);
        r.done(tex, error);
    }
    // Delivers the oldest request with a blank picture of the given size (no file needed).
    void releaseNextWithSize(int width, int height) {
        Request r = take();
        r.done(Texture::blank(width, height), {});
    }
    void failNext(const std::string& error = "held load failed") {
        Request r = take();
        r.done(nullptr, error);
    }
    void releaseAll() {
        while (!m_requests.empty())
            releaseNext();
    }

private:
    Request take() {
        Request r = std::move(m_requests.front());
        m_requests.pop_front();
        return r;
    }
    std::deque<Request> m_requests;
};

} // namespace platform::test
