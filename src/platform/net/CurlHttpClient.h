#pragma once
// The HTTP client over libcurl's multi interface: transfers move on in pump(), never blocking.

#include "platform/net/HttpClient.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

class CurlHttpClient : public HttpClient {
public:
    // Connecting gives up after this long, or after the request's own time-out when that is shorter.
    static constexpr long CONNECT_TIMEOUT_MS = 10000;
    static constexpr long MAX_REDIRECTS = 5;

    // Sends the default user agent (setDefaultUserAgent), or the one given; empty sends none.
    CurlHttpClient();
    explicit CurlHttpClient(std::string userAgent);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId get(const std::string& url, Callback done, long timeoutMs = DEFAULT_TIMEOUT_MS,
                  std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES) override;
    RequestId postJson(const std::string& url, const std::string& jsonBody, Callback done,
                       long timeoutMs = DEFAULT_TIMEOUT_MS,
                       std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES) override;
    void cancel(RequestId id) override;
    void pump() override;
    std::size_t activeCount() const override;

    // The user agent of clients made without one; the application names itself at start-up.
    static void setDefaultUserAgent(std::string userAgent);
    static std::string defaultUserAgent();

private:
    struct Transfer;
    struct Finished {
        RequestId id;
        Callback done;
        HttpResponse response;
    };

    RequestId start(const std::string& url, const std::string* jsonBody, Callback done, long timeoutMs,
                    std::size_t maxBodyBytes);
    void refuse(const std::string& url, Callback done);
    void collectFinished();
    void deliver();

    std::string m_userAgent;
    void* m_multi = nullptr;
    RequestId m_nextId = 1;
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> m_transfers;
    // Results waiting for the next pump, and those being handed out by the current one.
    std::deque<Finished> m_ready;
    std::deque<Finished> m_delivering;
    bool m_pumping = false;
};

} // namespace platform
