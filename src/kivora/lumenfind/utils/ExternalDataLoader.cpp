/*
 * Downloads the game's settings text and answers lookups of its tag=value entries. The address is
 * built from the web server setting and a game name cut from the application id, then cached.
 * loadExternalData() starts a request; onResponse() either stores the text and dispatches the
 * loaded event, or asks again until the retries run out. All of this shares one process-wide
 * LoaderState, while the client, the runtime facts and the dispatcher live outside it.
 */
#include "kivora/lumenfind/utils/ExternalDataLoader.h"

#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"
#include "platform/log/Log.h"
#include "platform/runtime/RuntimeFacts.h"

#include <cstring>
#include <memory>

namespace kivora::lumenfind {

namespace {

constexpr const char* TAG = "ExternalDataLoader";

// Unset optionals mean "not worked out yet", which differs from a stored empty string. A request
// id of 0 means there is none.
struct LoaderState {
    std::optional<std::string> gameName;
    std::optional<std::string> fileAddress;
    std::optional<std::string> loadedText;
    int retries = 0;
    platform::HttpClient::RequestId request = 0;
    bool loading = false;
    // Stops answers of a reset (or destroyed) state from landing in a new one.
    std::shared_ptr<int> generation = std::make_shared<int>(0);
};

LoaderState& state() {
    static LoaderState s;
    return s;
}

// The application's client and facts, not part of the download's state: a reset keeps them.
std::shared_ptr<platform::HttpClient>& client() {
    static std::shared_ptr<platform::HttpClient> http;
    return http;
}
std::shared_ptr<const platform::RuntimeFacts>& facts() {
    static std::shared_ptr<const platform::RuntimeFacts> given;
    return given;
}

void startRequest();

// Cancels only a request still under way, so it can be called at any time, also before a client is
// set.
void release() {
    auto& s = state();
    if (s.loading && s.request && client()) client()->cancel(s.request);
    s.request = 0;
    s.loading = false;
}

void onResponse(const platform::HttpResponse& response) {
    auto& s = state();
    s.request = 0;
    s.loading = false;
    if (response.ok) {
        // Stored before the event goes out, so its handlers can already call getDataByTag().
        s.loadedText = response.body;
        platform::Event loaded(ExternalDataLoader::EVENT_EXTDATA_LOADED);
        ExternalDataLoader::dispatcher().dispatchEvent(loaded);
        release();
        return;
    }
    // The first try is not counted as a retry, so MAX_RETRIES + 1 requests go out before giving
    // up.
    if (s.retries >= ExternalDataLoader::MAX_RETRIES) {
        // Given up: every store link reads as "" for the rest of the run.
        const std::string cause = response.timedOut         ? "timed out"
                                  : response.tooLarge       ? "too large"
                                  : !response.error.empty() ? response.error
                                                            : "HTTP " + std::to_string(response.status);
        platform::Log::warning(TAG, "the settings file could not be fetched in " +
                                        std::to_string(ExternalDataLoader::MAX_RETRIES + 1) +
                                        " tries (last: " + cause + "); its links stay empty this run");
        release();
        return;
    }
    ++s.retries;
    startRequest();
}

void startRequest() {
    auto& s = state();
    const std::string address = ExternalDataLoader::fileAddress();
    // An empty address means there is nothing to fetch; fileAddress() decides that.
    if (address.empty()) return;
    if (!client()) {
        platform::Log::warning(TAG, "no HTTP client; the settings file is not fetched");
        return;
    }
    std::weak_ptr<int> generation = s.generation;
    s.loading = true;
    s.request = client()->get(address, [generation](const platform::HttpResponse& r) {
        // Checked before onResponse(), which would otherwise write an old answer into the new
        // state.
        if (generation.expired()) return;
        onResponse(r);
    });
}

} // namespace

platform::EventDispatcher& ExternalDataLoader::dispatcher() {
    // Kept apart from LoaderState, so listeners stay registered across reset().
    static platform::EventDispatcher d;
    return d;
}

void ExternalDataLoader::setHttpClient(std::shared_ptr<platform::HttpClient> http) {
    // The running request belongs to the old client, so it is cancelled before the client is
    // replaced.
    release();
    client() = std::move(http);
}

void ExternalDataLoader::setRuntimeFacts(std::shared_ptr<const platform::RuntimeFacts> given) {
    facts() = std::move(given);
    // Both values derive from the application id in the facts, so they are worked out again on
    // next use. Text already loaded stays.
    state().gameName.reset();
    state().fileAddress.reset();
}

void ExternalDataLoader::loadExternalData() {
    release();
    startRequest();
}

std::string ExternalDataLoader::getDataByTag(const std::string& tag) {
    const auto& text = state().loadedText;
    // Also the answer while the download is still running or after it has failed.
    if (!text || text->empty()) return "";
    return valueOf(*text, tag);
}

// A value runs up to the next space or newline, or to the end of the text. In "a=1 b=2" the tag
// "b" is found at 4, its value starts at 6 and the result is "2".
std::string ExternalDataLoader::valueOf(const std::string& text, const std::string& tag) {
    const std::size_t at = text.find(tag + "=");
    if (at == std::string::npos) return "";
    const std::size_t start = at + tag.size() + 1;
    const std::size_t end = text.find_first_of("\n ", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ExternalDataLoader::gameNameFor(const std::string& applicationId) {
    const std::size_t prefix = std::strlen(APP_ID_PREFIX);
    if (applicationId.size() < prefix) {
        platform::Log::warning(TAG, "application id \"" + applicationId + "\" is shorter than its prefix");
        return "";
    }
    std::string name = applicationId.substr(prefix);
    // The ".debug" ending goes first because it stands behind the other one: with ZRVQEnabled,
    // "fooZRVQ.debug" becomes "fooZRVQ" and then "foo".
    if (name.find(".debug") != std::string::npos) name.erase(name.size() - 6);
    if (LMFGlobals::ZRVQEnabled && name.find("ZRVQ") != std::string::npos && name.size() >= 4)
        name.erase(name.size() - 4);
    return name;
}

std::string ExternalDataLoader::gameName() {
    auto& s = state();
    if (!s.gameName) {
        std::string id = facts() ? facts()->descriptor().id : "";
        // Used when no facts were given or their descriptor has no id.
        if (id.empty()) id = LUMENFIND_APP_ID;
        s.gameName = gameNameFor(id);
    }
    return *s.gameName;
}

std::string ExternalDataLoader::extFilePathPrefix() {
    std::string base = mobile::NetworkSettings::get(WEB_SERVER_SETTING);
    // Trailing slashes are dropped before the path is joined on; a setting made only of slashes
    // counts as unset.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    if (base.empty()) return "";
    return base + EXT_FILE_PATH;
}

std::string ExternalDataLoader::fileAddress() {
    auto& s = state();
    // The empty result is cached too, so the setting is read and the reason logged once, until
    // reset() or setRuntimeFacts() clears it.
    if (!s.fileAddress) {
        const std::string prefix = extFilePathPrefix();
        const std::string name = gameName();
        if (prefix.empty()) {
            platform::Log::info(TAG, std::string("no ") + WEB_SERVER_SETTING +
                                         " set; the settings file is not fetched");
            s.fileAddress = "";
        } else if (name.empty()) {
            s.fileAddress = "";
        } else if (!platform::HttpClient::isAllowedUrl(prefix + name + ".txt")) {
            platform::Log::warning(TAG, std::string(WEB_SERVER_SETTING) + " is not an http or https address");
            s.fileAddress = "";
        } else {
            s.fileAddress = prefix + name + ".txt";
        }
    }
    return *s.fileAddress;
}

void ExternalDataLoader::reset() {
    release();
    // Drops the only owning pointer to the old generation, which makes the weak copies in pending
    // callbacks expire.
    state() = LoaderState{};
}

int ExternalDataLoader::retryCount() {
    return state().retries;
}
bool ExternalDataLoader::loading() {
    return state().loading;
}

} // namespace kivora::lumenfind
