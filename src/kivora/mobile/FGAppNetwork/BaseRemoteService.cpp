/*
 * Offers the library's entry points as static functions over the state in FGNetworkContext.
 * initApp stores the application id and secret, points the proxy at the server and creates the
 * statistics; until that has succeeded, the statistics calls do nothing. Outgoing parameters are
 * signed by writing them as canonical text, hashing that with the secret and adding the hash to
 * them.
 */
#include "kivora/mobile/FGAppNetwork/BaseRemoteService.h"

#include "kivora/mobile/FGAppNetwork/DeviceInfo.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "kivora/mobile/FGAppNetwork/Stats.h"
#include "kivora/mobile/FGAppNetwork/StatsEventFactory.h"
#include "kivora/mobile/FGAppNetwork/util/CanonicalText.h"
#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"
#include "platform/crypto/HmacMd5.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"

namespace kivora::mobile {

namespace {
constexpr const char* TAG = "FGNetwork";

Stats* startedStats() {
    auto& context = FGNetworkContext::current();
    // The presence of the secret is the started mark; null tells the callers to skip the event.
    return context.appSecret ? context.stats.get() : nullptr;
}
} // namespace

void BaseRemoteService::initApp(int appId, const std::optional<std::string>& appSecret,
                                const std::optional<std::string>& serverUrl) {
    auto& context = FGNetworkContext::current();
    // Once started, a second call changes nothing, even with other values. A call that fails the
    // checks below stores nothing, so it can be repeated.
    if (context.appSecret) return;
    if (!appSecret || appSecret->empty()) {
        platform::Log::info(TAG, "no application secret is set; the network library stays idle");
        return;
    }
    // An empty address counts as none given, so the setting is used for it too.
    std::string url = serverUrl && !serverUrl->empty() ? *serverUrl : NetworkSettings::serverUrl();
    if (url.empty() || !platform::HttpClient::isAllowedUrl(url)) {
        platform::Log::info(TAG, "no http or https server address is set; the network library stays idle");
        return;
    }
    context.appId = appId;
    context.appSecret = appSecret;
    context.proxy().setServerURL(url);
    context.stats = std::make_unique<Stats>(context.proxy());
}

bool BaseRemoteService::isStarted() {
    return FGNetworkContext::current().appSecret.has_value();
}

IJSONRpcProxy& BaseRemoteService::RPCProxy() {
    return FGNetworkContext::current().proxy();
}

int BaseRemoteService::appId() {
    return FGNetworkContext::current().appId;
}

std::string BaseRemoteService::getHmac(const nlohmann::json& params) {
    const auto& secret = FGNetworkContext::current().appSecret;
    return platform::hmacMd5Hex(secret ? *secret : std::string(), makeString(params));
}

nlohmann::json BaseRemoteService::signedParams(nlohmann::json params) {
    // The hash covers the parameters without hmac3: since C++17 the right side of an assignment is
    // evaluated first, so the key is not there yet. params has to be an object or null; other JSON
    // types throw here.
    params["hmac3"] = getHmac(params);
    return nlohmann::json::array({std::move(params)});
}

std::string BaseRemoteService::makeString(const nlohmann::json& value) {
    return CanonicalText::of(value);
}

nlohmann::json BaseRemoteService::deviceInfo() {
    return DeviceInfo::getInfoObject();
}

void BaseRemoteService::userAction() {
    if (auto* stats = startedStats()) stats->addEvent(std::nullopt);
}

void BaseRemoteService::action(const std::string& name, const std::optional<std::string>& detail) {
    if (auto* stats = startedStats()) stats->addEvent(StatsEventFactory::createActionEvent(name, detail));
}

void BaseRemoteService::startLevel(const std::string& levelName) {
    if (auto* stats = startedStats()) stats->addEvent(StatsEventFactory::createStartLevelEvent(levelName));
}

void BaseRemoteService::finishLevel(const std::string& levelName, int score, int stars, bool lastLevel) {
    if (auto* stats = startedStats())
        stats->addEvent(StatsEventFactory::createFinishLevelEvent(levelName, score, stars, lastLevel));
}

} // namespace kivora::mobile
