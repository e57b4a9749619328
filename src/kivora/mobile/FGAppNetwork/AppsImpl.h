#pragma once
// The ads list and rewards service: signed calls to the maker's server, answered as result events
// sent on this object.

#include "platform/events/Connection.h"
#include "platform/events/EventDispatcher.h"
#include "platform/timing/Clock.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace kivora::mobile {

class AppInfo;
class IJSONRpcProxy;
class JSONRpcEvent;

class AppsImpl : public platform::EventDispatcher {
public:
    static constexpr const char* CONNECT_USER_DATA = "connect";
    static constexpr platform::TimeMs MIN_CLICK_IVL = 10000;
    static constexpr platform::TimeMs OPEN_URL_DELAY = 200;
    static constexpr const char* NOOK_ID = "nookId=";

    explicit AppsImpl(IJSONRpcProxy& proxy);
    ~AppsImpl() override;

    // Height in the upper 16 bits, width in the lower; a side of 0 takes the screen's.
    static std::uint32_t encodeSize(std::uint32_t width, std::uint32_t height);

    void getAds(unsigned type, unsigned count, std::uint32_t width = 0, std::uint32_t height = 0,
                const nlohmann::json& tag = nullptr);
    void onDisplayAd(const AppInfo& app);
    void onClickAd(const AppInfo& app);

    void getIncentivesStatus(const nlohmann::json& tag = nullptr);
    // The password goes into this one request only.
    void getIncentivesReward(const std::string& userName, const std::string& password,
                             const nlohmann::json& tag = nullptr);

    bool isConnected() const { return m_sessionId.has_value(); }

private:
    struct AdsParams {
        unsigned type;
        unsigned count;
        std::uint32_t width;
        std::uint32_t height;
        nlohmann::json tag;
    };

    void subscribe();
    void connect();
    void sendGetAds(const AdsParams& params);
    std::optional<nlohmann::json> makeReport(const AppInfo& app);
    void rpcEventHandler(const JSONRpcEvent& event);

    IJSONRpcProxy& m_proxy;
    platform::Connection m_rpcListener;
    std::optional<std::string> m_sessionId;
    std::int32_t m_uniqueNumber = 0;
    std::optional<AdsParams> m_getAdsParams;
    std::optional<std::string> m_pendingAppsRequestID;
    // How many ads the pending list request asked for: a longer answer is cut to it.
    unsigned m_pendingAppsCount = 0;
    std::optional<std::string> m_pendingIncentivesStatusRequestID;
    std::optional<std::string> m_pendingIncentivesRewardRequestID;
    int m_cachedIncentivesState;
    nlohmann::json m_cachedIncentivesReward = nlohmann::json::object();
    std::map<std::string, platform::TimeMs> m_lastClickedAds;
};

} // namespace kivora::mobile
