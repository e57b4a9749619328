/*
 * Turns ad and reward requests into remote calls and their answers into events. A list request
 * needs a session: without one it is parked in m_getAdsParams while a connect call runs, and the
 * connect answer either sends it or reports the failure. Answers come through one listener, which
 * matches them by the stored request ids, and the connect answer by its user data. Display and
 * click reports carry the session id and a running number, and are dropped while there is no
 * session. The reward status is remembered once a definite one is known.
 */
#include "kivora/mobile/FGAppNetwork/AppsImpl.h"

#include "kivora/mobile/FGAppNetwork/AppInfo.h"
#include "kivora/mobile/FGAppNetwork/BaseRemoteService.h"
#include "kivora/mobile/FGAppNetwork/DeviceInfo.h"
#include "kivora/mobile/FGAppNetwork/IJSONRpcProxy.h"
#include "kivora/mobile/FGAppNetwork/events/FGAppListEvent.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesResultEvent.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesStatusEvent.h"
#include "kivora/mobile/FGAppNetwork/events/JSONRpcEvent.h"
#include "platform/log/Log.h"
#include "platform/store/JsonNumber.h"
#include "platform/system/UrlOpener.h"

namespace kivora::mobile {

using json = nlohmann::json;

namespace {
constexpr const char* TAG = "FGApps";
constexpr const char* NO_SESSION_TEXT = "The connect answer carried no session id";

// At most the count asked for: each entry is a display object, and a server that sends thousands
// must not stall the loop building them.
std::vector<std::shared_ptr<IAppInfo>> createAppList(const json& result, unsigned count) {
    std::vector<std::shared_ptr<IAppInfo>> apps;
    if (!result.is_array()) {
        if (!result.is_null()) platform::Log::warning(TAG, "the ads answer is not a list; no ads are shown");
        return apps;
    }
    if (result.size() > count)
        platform::Log::warning(TAG, "the ads answer holds " + std::to_string(result.size()) +
                                        " entries for " + std::to_string(count) +
                                        " asked; the rest are dropped");
    for (const auto& record : result) {
        if (apps.size() >= count) break;
        apps.push_back(AppInfo::fromJson(record));
    }
    return apps;
}

// The session id of a connect answer: text that is not empty, or a number (kept as its text).
std::optional<std::string> sessionIdOf(const json& data) {
    // The nullopt cases make the caller treat the connect as failed, even when the call itself
    // succeeded.
    if (!data.is_object()) return std::nullopt;
    auto sid = data.find("sid");
    if (sid == data.end()) return std::nullopt;
    if (sid->is_string() && !sid->get_ref<const std::string&>().empty()) return sid->get<std::string>();
    if (sid->is_number()) return sid->dump();
    return std::nullopt;
}

// "available" false or 0 means the reward was taken; anything else counts as available.
bool isAvailable(const json& result) {
    // The caller has checked that result is an object. Text such as "false" is neither boolean nor
    // number and so counts as available.
    auto it = result.find("available");
    if (it == result.end()) return true;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    return true;
}
} // namespace

AppsImpl::AppsImpl(IJSONRpcProxy& proxy)
    : m_proxy(proxy), m_cachedIncentivesState(FGIncentivesStatusEvent::STATUS_UNKNOWN) {}

AppsImpl::~AppsImpl() = default;

std::uint32_t AppsImpl::encodeSize(std::uint32_t width, std::uint32_t height) {
    if (width == 0) width = static_cast<std::uint32_t>(DeviceInfo::xRes());
    if (height == 0) height = static_cast<std::uint32_t>(DeviceInfo::yRes());
    // The masks keep each side in its own 16 bits: 1024 by 768 gives 768 * 65536 + 1024 =
    // 50332672. Higher bits are cut off, so a large width cannot spill into the height.
    return ((height & 0xFFFFu) << 16) | (width & 0xFFFFu);
}

void AppsImpl::subscribe() {
    // One connection serves all requests; a second one would hand every answer to the handler
    // twice.
    if (m_rpcListener.connected()) return;
    m_rpcListener = m_proxy.on<JSONRpcEvent>(JSONRpcEvent::JSONRPC_RESULT,
                                             [this](JSONRpcEvent& event) { rpcEventHandler(event); });
}

void AppsImpl::connect() {
    subscribe();
    json params = {{"appId", BaseRemoteService::appId()}, {"device_info", BaseRemoteService::deviceInfo()}};
    (void)m_proxy.call("Ads.kivoraConnect", BaseRemoteService::signedParams(std::move(params)), false,
                       CONNECT_USER_DATA);
}

void AppsImpl::getAds(unsigned type, unsigned count, std::uint32_t width, std::uint32_t height,
                      const json& tag) {
    AdsParams params{type, count, width, height, tag};
    // A parked request means a connect is already under way, so only the parameters are replaced
    // and no second connect goes out.
    if (m_getAdsParams) {
        // Only the latest request that waits for the connection is ever sent.
        m_getAdsParams = std::move(params);
        return;
    }
    if (isConnected()) {
        sendGetAds(params);
        return;
    }
    // Parked before connecting, so the request is already in place when the answer arrives,
    // however soon that is.
    m_getAdsParams = std::move(params);
    connect();
}

// Needs a session, because m_sessionId is read without a check; both callers make sure of it.
void AppsImpl::sendGetAds(const AdsParams& params) {
    subscribe();
    json call = {{"count", params.count},
                 {"ad_size", encodeSize(params.width, params.height)},
                 {"ad_type", params.type},
                 {"sessionId", *m_sessionId}};
    // A newer request makes the answer of any earlier one go unheard.
    m_pendingAppsRequestID =
        m_proxy.call("Ads.getAds", BaseRemoteService::signedParams(std::move(call)), false, params.tag);
    m_pendingAppsCount = params.count;
}

// Gives nothing without a session and then leaves the running number as it was. Otherwise each
// report takes the next number; the unsigned addition makes 2147483647 go on to -2147483648
// instead of overflowing.
std::optional<json> AppsImpl::makeReport(const AppInfo& app) {
    if (!isConnected()) return std::nullopt;
    json report = {{"adInfo", app.makeAppInfoObject()},
                   {"sessionId", *m_sessionId},
                   {"uniqueNumber", m_uniqueNumber},
                   {"ctx", app.context()}};
    // The running number wraps like the server's 32-bit integer.
    m_uniqueNumber = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_uniqueNumber) + 1u);
    return BaseRemoteService::signedParams(std::move(report));
}

void AppsImpl::onDisplayAd(const AppInfo& app) {
    if (auto report = makeReport(app)) (void)m_proxy.call("Ads.onDisplayAds", *report);
}

void AppsImpl::onClickAd(const AppInfo& app) {
    auto report = makeReport(app);
    // Without a session the tap has no effect at all: no link is opened and no click is reported.
    if (!report) return;

    const std::string& target = app.onclick_url;
    if (auto at = target.find(NOOK_ID); at != std::string::npos) {
        DeviceInfo::goToNookStore(target.substr(at + std::string(NOOK_ID).size()));
    } else {
        // The lambda holds its own copy of the address, since app may be gone when the delay is
        // over.
        platform::Clock::current().schedule(OPEN_URL_DELAY,
                                            [target] { (void)platform::UrlOpener::open(target); });
    }

    // Repeated taps on one ad count as one click.
    const platform::TimeMs now = platform::Clock::current().now();
    if (auto it = m_lastClickedAds.find(app.id); it != m_lastClickedAds.end()) {
        const platform::TimeMs previous = it->second;
        // The time is renewed even for an ignored tap, so the interval counts from the latest one.
        // Taps at 0, 8000 and 16000 ms give one report; the next tap counts from 26000 on.
        it->second = now;
        if (now - previous < MIN_CLICK_IVL) return;
    } else {
        m_lastClickedAds[app.id] = now;
    }
    (void)m_proxy.call("Ads.onClickAd", *report);
}

void AppsImpl::getIncentivesStatus(const json& tag) {
    if (m_cachedIncentivesState != FGIncentivesStatusEvent::STATUS_UNKNOWN) {
        // A remembered status is sent before this method returns, so listeners have to be in place
        // before the call.
        FGIncentivesStatusEvent event(m_cachedIncentivesState, m_cachedIncentivesReward,
                                      FGOperationResultEvent::ERR_NOERR, "", tag);
        dispatchEvent(event);
        return;
    }
    subscribe();
    json params = json::array({BaseRemoteService::appId(), DeviceInfo::deviceId()});
    m_pendingIncentivesStatusRequestID = m_proxy.call("Incentives.getRewardInfo", params, false, tag);
}

void AppsImpl::getIncentivesReward(const std::string& userName, const std::string& password,
                                   const json& tag) {
    subscribe();
    json params = {{"appId", BaseRemoteService::appId()},
                   {"userId", userName},
                   {"deviceId", DeviceInfo::deviceId()},
                   {"password", password}};
    m_pendingIncentivesRewardRequestID =
        m_proxy.call("Incentives.getReward", BaseRemoteService::signedParams(std::move(params)), false, tag);
}

void AppsImpl::rpcEventHandler(const JSONRpcEvent& event) {
    if (!event.result) return;
    const IJSONRpcResult& result = *event.result;
    const int code = FGOperationResultEvent::getErrorCode(result.code());
    const bool failed = result.isError();
    const std::string text = failed ? result.message() : std::string();

    if (m_pendingAppsRequestID && event.id == *m_pendingAppsRequestID) {
        // The id is cleared before the event goes out, so a listener may ask for a new list at
        // once without its new id being wiped here. The two reward branches keep the same order.
        m_pendingAppsRequestID.reset();
        FGAppListEvent list(failed ? std::vector<std::shared_ptr<IAppInfo>>()
                                   : createAppList(result.data(), m_pendingAppsCount),
                            failed ? code : FGOperationResultEvent::ERR_NOERR, text, result.userData());
        dispatchEvent(list);
        return;
    }
    if (m_pendingIncentivesStatusRequestID && event.id == *m_pendingIncentivesStatusRequestID) {
        m_pendingIncentivesStatusRequestID.reset();
        if (failed) {
            // A failure leaves the remembered state and reward untouched.
            FGIncentivesStatusEvent status(FGIncentivesStatusEvent::STATUS_UNKNOWN, std::nullopt, code, text,
                                           result.userData());
            dispatchEvent(status);
            return;
        }
        const json& data = result.data();
        if (data.is_object() && data.contains("reward") && !data["reward"].is_null()) {
            m_cachedIncentivesReward = data["reward"];
            m_cachedIncentivesState = isAvailable(data) ? FGIncentivesStatusEvent::STATUS_AVAILABLE
                                                        : FGIncentivesStatusEvent::STATUS_TAKEN;
        } else {
            // An answer without a reward leaves the status unknown, which is not served from
            // memory: the next request asks the server again.
            m_cachedIncentivesReward = json::object();
            m_cachedIncentivesState = FGIncentivesStatusEvent::STATUS_UNKNOWN;
        }
        FGIncentivesStatusEvent status(m_cachedIncentivesState, m_cachedIncentivesReward,
                                       FGOperationResultEvent::ERR_NOERR, "", result.userData());
        dispatchEvent(status);
        return;
    }
    if (m_pendingIncentivesRewardRequestID && event.id == *m_pendingIncentivesRewardRequestID) {
        m_pendingIncentivesRewardRequestID.reset();
        FGIncentivesResultEvent claim(
            failed ? FGIncentivesResultEvent::RESULT_FAIL : FGIncentivesResultEvent::RESULT_SUCCESS,
            failed ? code : FGOperationResultEvent::ERR_NOERR, text, result.userData());
        dispatchEvent(claim);
        if (!failed) m_cachedIncentivesState = FGIncentivesStatusEvent::STATUS_TAKEN;
        return;
    }
    // The connect answer is known by its user data, not by an id. Once a session exists, a later
    // connect answer is ignored and the session id stays.
    if (isConnected() || result.userData() != json(CONNECT_USER_DATA)) return;

    const json& data = result.data();
    const std::optional<std::string> sid = failed ? std::nullopt : sessionIdOf(data);
    if (failed || !sid) {
        // A connect answer without a session id is a failed connect: the next request connects again.
        if (!failed) platform::Log::warning(TAG, NO_SESSION_TEXT);
        json tag = m_getAdsParams ? m_getAdsParams->tag : json();
        // Dropped before the event, so a listener that asks again starts a new connect; with the
        // old request still parked it would only replace the parameters and wait for an answer
        // that is not coming.
        m_getAdsParams.reset();
        FGAppListEvent list({}, failed ? code : FGOperationResultEvent::ERR_NETWORK,
                            failed ? text : std::string(NO_SESSION_TEXT), tag);
        dispatchEvent(list);
        return;
    }
    m_sessionId = *sid;
    // A whole number, also as numeric text; absent or out of the 32-bit range it starts at 0.
    m_uniqueNumber =
        platform::JsonNumber::member<std::int32_t>(data, "un", 0, platform::JsonNumber::Text::Accepted);
    // The session id is set by now, as sendGetAds needs. The request is moved out and cleared
    // first, so later ones go straight to the server.
    if (m_getAdsParams) {
        AdsParams waiting = std::move(*m_getAdsParams);
        m_getAdsParams.reset();
        sendGetAds(waiting);
    }
}

} // namespace kivora::mobile
