#pragma once
// The one remote-call client of the process: builds requests, checks replies, reports results.

#include "kivora/mobile/FGAppNetwork/IJSONRpcProxy.h"
#include "kivora/mobile/FGAppNetwork/events/IJSONRpcResult.h"

#include "platform/net/HttpClient.h"

#include <cstdint>
#include <map>
#include <memory>

namespace kivora::mobile {

class JSONRpcProxyImpl : public IJSONRpcProxy {
public:
    // A call whose reply has not come after this long ends as "Connection error".
    static constexpr long RPC_TIMEOUT_MS = 15000;
    // A longer reply is stopped and ends as "Connection error". The largest answer the server gives
    // is an ads list (a few hundred bytes an ad); this leaves ample room and keeps parsing short.
    static constexpr std::size_t MAX_REPLY_BYTES = 256 * 1024;

    JSONRpcProxyImpl();
    ~JSONRpcProxyImpl() override;

    void setServerURL(const std::string& url) override;
    const std::string& serverURL() const { return m_url; }
    std::optional<std::string> call(const std::string& method, const nlohmann::json& params = nullptr,
                                    bool notification = false,
                                    const nlohmann::json& userData = nullptr) override;

    // The client that carries the calls (its owner hands it over); without one a call ends as
    // "Connection error" on a later turn.
    void setHttpClient(std::shared_ptr<platform::HttpClient> client) { m_http = std::move(client); }

    // Tests shorten the transport time-out.
    void setTimeoutMs(long ms) { m_timeoutMs = ms; }
    std::size_t pendingCount() const { return m_loaders.size(); }

    static nlohmann::json makeRequestObject(const std::string& method, const nlohmann::json& params,
                                            const std::optional<std::string>& id);

private:
    struct Loader {
        std::string method; // for the log line of a failed call
        std::optional<std::string> id;
        nlohmann::json userData;
        platform::HttpClient::RequestId request = 0;
        // The client that carries the request, which alone can cancel it.
        std::shared_ptr<platform::HttpClient> client;
    };
    using LoaderKey = std::uint64_t;

    std::optional<std::string> makeID(bool notification);
    void onResponse(LoaderKey key, const platform::HttpResponse& response);
    void onRequestComplete(LoaderKey key, const std::string& body);
    void onRequestIOError(LoaderKey key, const platform::HttpResponse& response);
    void onSecurityError(LoaderKey key);
    std::optional<Loader> takeLoader(LoaderKey key);
    // One log line (method and reason, never the body), then the error result.
    void dispatchInternalError(const Loader& loader, const std::string& message, const std::string& reason);
    void dispatchResult(const std::string& id, std::shared_ptr<const IJSONRpcResult> result);

    std::shared_ptr<platform::HttpClient> m_http;
    std::string m_url;
    std::int32_t m_id = 0;
    long m_timeoutMs = RPC_TIMEOUT_MS;
    LoaderKey m_nextKey = 1;
    std::map<LoaderKey, Loader> m_loaders;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace kivora::mobile
