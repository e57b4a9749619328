#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"

#include "platform/files/Files.h"
#include "platform/files/PrivateFile.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>

namespace kivora::mobile {

namespace {
constexpr const char* TAG = "NetworkSettings";

// The file is read at each lookup; what is wrong with it is said once, not at every lookup.
void reportBrokenFile(const std::string& problem) {
    static std::string reported;
    const auto path = platform::Files::privatePath(NetworkSettings::FILE_NAME);
    const std::string what = (path ? path->string() : std::string()) + ": " + problem;
    if (what == reported) return;
    reported = what;
    platform::Log::warning(TAG, std::string(NetworkSettings::FILE_NAME) + " " + problem + "; ignored");
}

std::string fromFile(const std::string& name) {
    auto read = platform::PrivateFile::readPrivateJson(NetworkSettings::FILE_NAME,
                                                       platform::PrivateFile::SETTINGS_CAP);
    if (read.status == platform::JsonRead::Status::Missing) return "";
    if (!read.ok() || !read.value.is_object()) {
        reportBrokenFile(read.ok() ? "is not a JSON object" : read.problem);
        return "";
    }
    const auto& doc = read.value;
    auto it = doc.find(name);
    if (it == doc.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    platform::Log::warning(TAG, "setting " + name + " is neither text nor a whole number; ignored");
    return "";
}
} // namespace

std::string NetworkSettings::get(const std::string& name) {
    if (const char* env = std::getenv(name.c_str()); env && *env) return env;
    return fromFile(name);
}

int NetworkSettings::appId() {
    std::string text = get(APP_ID);
    if (text.empty()) return DEFAULT_APP_ID;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is not a digit, so "48x" is caught by the end
    // check and an overflowing number by the error code.
    if (ec != std::errc() || end != text.data() + text.size()) {
        platform::Log::warning(TAG, std::string(APP_ID) + " is not a whole number; using the default");
        return DEFAULT_APP_ID;
    }
    return value;
}

std::string NetworkSettings::appSecret() {
    return get(APP_SECRET);
}

std::string NetworkSettings::analyticsKey() {
    return get(ANALYTICS_KEY);
}

std::string NetworkSettings::serverUrl() {
    std::string base = get(SERVER_URL);
    if (base.empty()) return "";
    std::string url = withServletPath(base);
    // The finished address is checked, and the warning names the setting without its value.
    if (!platform::HttpClient::isAllowedUrl(url)) {
        platform::Log::warning(TAG, std::string(SERVER_URL) + " is not an http or https address; ignored");
        return "";
    }
    return url;
}

std::string NetworkSettings::withServletPath(std::string base) {
    const std::string path = SERVLET_PATH;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    if (base.size() >= path.size() && base.compare(base.size() - path.size(), path.size(), path) == 0)
        return base;
    return base + path;
}

} // namespace kivora::mobile
