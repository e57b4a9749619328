/*
 * Vets outside links and asset files by separate rules, then sends both through handOver(), which
 * either records the address or gives it to SDL. The recording switch and the recorded list share
 * one process-wide state, and the list grows until clearRecorded().
 */
#include "platform/system/UrlOpener.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr const char* TAG = "UrlOpener";

struct OpenerState {
    bool recordOnly = false;
    std::vector<std::string> recorded;
};

OpenerState& state() {
    static OpenerState s;
    return s;
}

// Refused links appear in the log shortened and with control characters escaped.
std::string printable(const std::string& url) {
    std::string out;
    // Unsigned, since bytes from 0x80 up could be negative as plain char and would pass for
    // control characters below 0x20.
    for (unsigned char c : url.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            out += '?';
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

// Everything but unreserved characters and the path separator is percent-encoded.
std::string fileUrl(const std::string& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolutePath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool handOver(const std::string& url) {
    if (UrlOpener::recordOnly()) {
        Log::info(TAG, "would open " + url);
        state().recorded.push_back(url);
        // Recording counts as success, so callers take the same path as after a real opening.
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warning(TAG, std::string("the system could not open a link: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

bool UrlOpener::open(const std::string& url) {
    // A link is held to the rule the HTTP client keeps for the addresses it fetches.
    if (!HttpClient::isAllowedUrl(url)) {
        Log::warning(TAG,
                     "dropped a link that is not a plain http or https address: \"" + printable(url) + "\"");
        return false;
    }
    return handOver(url);
}

bool UrlOpener::openAssetFile(const std::string& relativePath) {
    const auto path = Files::resolveInside(Files::assetsDir(), relativePath);
    if (!path) {
        Log::warning(TAG, "refused a file outside the assets folder: \"" + printable(relativePath) + "\"");
        return false;
    }
    std::error_code ec;
    // With an error code the check answers false instead of throwing, so a path that cannot be
    // examined is refused like a missing file.
    if (!std::filesystem::is_regular_file(*path, ec)) {
        Log::warning(TAG, "no such file in the assets folder: \"" + printable(relativePath) + "\"");
        return false;
    }
    const auto absolute = std::filesystem::absolute(*path, ec);
    return handOver(fileUrl((ec ? *path : absolute).lexically_normal().string()));
}

void UrlOpener::setRecordOnly(bool recordOnly) {
    state().recordOnly = recordOnly;
}

bool UrlOpener::recordOnly() {
    // The switch can only add recording: after setRecordOnly(false) the environment, read again at
    // each call, still decides.
    if (state().recordOnly) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

const std::vector<std::string>& UrlOpener::recorded() {
    // A reference to the live list, so later openings and clearRecorded() show through it; copy it
    // to keep a snapshot.
    return state().recorded;
}

void UrlOpener::clearRecorded() {
    state().recorded.clear();
}

} // namespace platform
