#pragma once
// The one remote-call client of the process: builds requests, checks replies, reports results.

#include "kivora/mobile/FGAppNetwork/IJSONRpcProxy.h"
#include "kivora/mobile/FGAppNetwork/IJSONRpcResult.h"

#include "platform/net/HttpClient.h"

#include <cstdint>
#include <map>
#include <memory>

namespace kivora::mobile {

class JSONRpcProxyImpl : public IJSONRpcProxy {
public:
    // A call whose reply has not come after this long ends as "Connection error".
    static constexpr long RPC_TIMEOUT_MS = 15000;

    JSONRpcProxyImpl();
    ~JSONRpcProxyImpl() override;

    void setServerURL(const std::string& url) override;
    const std::string& serverURL() const { return m_url; }
    std::optional<std::string> call(const std::string& method, const nlohmann::json& params = nullptr,
                                    bool notification = false,
                                    const nlohmann::json& userData = nullptr) override;

    // Tests shorten the transport time-out.
    void setTimeoutMs(long ms) { m_timeoutMs = ms; }
    std::size_t pendingCount() const { return m_loaders.size(); }

    static nlohmann::json makeRequestObject(const std::string& method, const nlohmann::json& params,
                                            const std::optional<std::string>& id);

private:
    struct Loader {
        std::optional<std::string> id;
        nlohmann::json userData;
        platform::HttpClient::RequestId request = 0;
    };
    using LoaderKey = std::uint64_t;

    std::optional<std::string> makeID(bool notification);
    void onResponse(LoaderKey key, const platform::HttpResponse& response);
    void onRequestComplete(LoaderKey key, const std::string& body);
    void onRequestIOError(LoaderKey key);
    void onSecurityError(LoaderKey key);
    std::optional<Loader> takeLoader(LoaderKey key);
    void dispatchInternalError(const Loader& loader, const std::string& message);
    void dispatchResult(const std::string& id, std::shared_ptr<const IJSONRpcResult> result);

    std::string m_url;
    std::int32_t m_id = 0;
    long m_timeoutMs = RPC_TIMEOUT_MS;
    LoaderKey m_nextKey = 1;
    std::map<LoaderKey, Loader> m_loaders;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace kivora::mobile
