/*
 * Keeps the end listeners of a sound device and checks stream addresses. Listeners are held by
 * shared pointer and connections refer to them weakly, so either side may go first.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace platform {

namespace {
// The prefix must be in lower case, since only the text is folded.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
} // namespace

AudioBackend::~AudioBackend() {
    *m_self = nullptr;
}

Connection AudioBackend::onEnd(EndListener listener) {
    auto entry = std::make_shared<Listener>(Listener{m_nextListener++, std::move(listener)});
    m_listeners.push_back(entry);
    std::weak_ptr<Listener> weak = entry;
    std::weak_ptr<AudioBackend*> self = m_self;
    return Connection([weak, self] {
        auto e = weak.lock();
        if (!e) return;
        // A notifyEnd in progress works on its own copy of the list, so erasing the entry is not
        // enough; this flag makes it skip the listener.
        e->removed = true;
        if (auto s = self.lock(); s && *s)
            std::erase_if((*s)->m_listeners, [&](const auto& l) { return l.get() == e.get(); });
    });
}

void AudioBackend::notifyEnd(const ChannelPlay& play) {
    // A snapshot: a listener may add or remove listeners, or start new plays, while it runs.
    auto snapshot = m_listeners;
    for (auto& l : snapshot) {
        if (l->removed) continue;
        // One listener that throws must not keep the others from their notice.
        try {
            l->fn(play);
        } catch (const std::exception& ex) {
            Log::error("audio", std::string("end listener failed: ") + ex.what());
        } catch (...) {
            Log::error("audio", "end listener failed");
        }
    }
}

bool AudioBackend::isWebAddress(const std::string& source) {
    if (!startsWithNoCase(source, "http://") && !startsWithNoCase(source, "https://")) return false;
    auto rest = source.substr(source.find("//") + 2);
    if (rest.empty()) return false;
    return std::none_of(source.begin(), source.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == ' ';
    });
}

} // namespace platform
