/*
 * Decides by text alone whether a URL may be requested: an http or https prefix in either case, a
 * host after it, and no spaces or control characters.
 */
#include "platform/net/HttpClient.h"

#include <cctype>

namespace platform {

namespace {
bool startsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        // Only text is lowered, so prefix has to be given in lower case.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}
} // namespace

bool HttpClient::isAllowedUrl(const std::string& url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (rest >= url.size() || url[rest] == '/') return false; // no host
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    }
    return true;
}

} // namespace platform
