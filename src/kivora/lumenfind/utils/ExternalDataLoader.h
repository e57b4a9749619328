#pragma once
// Downloads this game's settings file (store links by tag) from the maker's web server once per
// launch, with a few immediate retries, and answers lookups by tag.

#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpClient.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class RuntimeFacts;
}

namespace kivora::lumenfind {

class ExternalDataLoader {
public:
    // The start of the application id that the game name follows: only its length counts.
    static constexpr const char* APP_ID_PREFIX = "air.com.kivora.Lumenfind.";
    static constexpr const char* EXT_FILE_PATH = "/mobile_external_data/LMF/";
    static constexpr const char* EVENT_EXTDATA_LOADED = "ext_data_loaded";
    static constexpr int MAX_RETRIES = 3;
    // The setting (environment variable, or member of the private settings file) naming the server.
    static constexpr const char* WEB_SERVER_SETTING = "LUMENFIND_WEB_URL";

    // Where "ext_data_loaded" is announced.
    static platform::EventDispatcher& dispatcher();

    // The client the download goes through, handed over once by the application (kept by reset()).
    static void setHttpClient(std::shared_ptr<platform::HttpClient> http);
    // The facts whose application id names the file, handed over likewise (none: the build's id).
    static void setRuntimeFacts(std::shared_ptr<const platform::RuntimeFacts> facts);

    // Starts, or restarts, the download (nothing is fetched without a client).
    static void loadExternalData();
    // The tag's value, "" when unknown or while nothing is loaded.
    static std::string getDataByTag(const std::string& tag);

    // The server address followed by the folder path; "" without a usable server setting.
    static std::string extFilePathPrefix();
    // The application id without the prefix and without a ".debug" ending.
    static std::string gameName();
    // The settings file's address, "" when it cannot be formed.
    static std::string fileAddress();
    // The game name rule on its own.
    static std::string gameNameFor(const std::string& applicationId);
    // The value rule on its own.
    static std::string valueOf(const std::string& text, const std::string& tag);

    // Back to the launch state (tests).
    static void reset();
    static int retryCount();
    static bool loading();
};

} // namespace kivora::lumenfind
