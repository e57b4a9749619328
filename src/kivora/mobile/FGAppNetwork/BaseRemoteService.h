#pragma once
// The library's static core: application id and secret, signing, the shared client, statistics entry.

#include "kivora/mobile/FGAppNetwork/IJSONRpcProxy.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kivora::mobile {

class BaseRemoteService {
public:
    // Starts the library once: needs a secret and an http(s) server address (the setting when none
    // is given); without them the library stays idle.
    static void initApp(int appId, const std::optional<std::string>& appSecret,
                        const std::optional<std::string>& serverUrl = std::nullopt);
    static bool isStarted();

    static IJSONRpcProxy& RPCProxy();
    static int appId();

    // HMAC-MD5 of the canonical text, keyed with the secret, as 32 lower-case hex digits.
    static std::string getHmac(const nlohmann::json& params);
    // The parameters signed ("hmac3") and wrapped as a call's one-element argument list.
    static nlohmann::json signedParams(nlohmann::json params);
    static std::string makeString(const nlohmann::json& value);
    static nlohmann::json deviceInfo();

    // Statistics entry points; each does nothing before the library has started.
    static void userAction();
    static void action(const std::string& name, const std::optional<std::string>& detail = std::nullopt);
    static void startLevel(const std::string& levelName);
    static void finishLevel(const std::string& levelName, int score, int stars, bool lastLevel);
};

} // namespace kivora::mobile
