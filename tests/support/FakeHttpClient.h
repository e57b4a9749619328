#pragma once
// An HTTP client for tests: records every request and answers only when the test says so; answers
// arrive on the next pump(), never inside the call, like the real client.

#include "platform/net/HttpClient.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform::test {

class FakeHttpClient : public HttpClient {
public:
    struct Request {
        RequestId id = 0;
        std::string method; // "GET" or "POST"
        std::string url;
        std::string body;
        long timeoutMs = 0;
        std::size_t maxBodyBytes = 0;
        Callback done;
        bool answered = false;
        bool cancelled = false;
    };

    RequestId get(const std::string& url, Callback done, long timeoutMs = DEFAULT_TIMEOUT_MS,
                  std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES) override;
    RequestId postJson(const std::string& url, const std::string& jsonBody, Callback done,
                       long timeoutMs = DEFAULT_TIMEOUT_MS,
                       std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES) override;
    void cancel(RequestId id) override;
    void pump() override;
    std::size_t activeCount() const override;

    // Queues the answer of a request for the next pump(); false when it is unknown, answered or cancelled.
    bool respond(RequestId id, HttpResponse response);
    bool respondOk(RequestId id, std::string body, long status = 200);
    bool respondStatus(RequestId id, long status, std::string body = {});
    bool fail(RequestId id, std::string error = "Connection refused");

    const std::vector<Request>& requests() const { return m_requests; }
    // The requests neither answered nor cancelled, oldest first.
    std::vector<RequestId> pending() const;
    std::optional<Request> last() const;

private:
    Request* find(RequestId id);
    RequestId add(std::string method, const std::string& url, std::string body, Callback done, long timeoutMs,
                  std::size_t maxBodyBytes);

    std::vector<Request> m_requests;
    std::deque<std::pair<RequestId, HttpResponse>> m_answers;
    RequestId m_nextId = 1;
};

} // namespace platform::test
