#pragma once
// Asynchronous HTTP over libcurl's multi interface, pumped once per loop turn. A result never
// arrives inside the call that started it. Only http and https; TLS verification stays on.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

struct HttpResponse {
    bool ok = false;   // transport succeeded and the status is 2xx
    long status = 0;   // HTTP status, 0 when no response came
    std::string body;  // text or bytes
    std::string error; // transport error text when no response came
    bool timedOut = false;
    bool tooLarge = false; // the body passed its cap; nothing of it is kept
    bool cancelled = false;
};

class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    // Every request gives up after this long (connect included).
    static constexpr long DEFAULT_TIMEOUT_MS = 15000;
    // A body longer than its cap ends the transfer as a failure (tooLarge): an endless or huge reply
    // must neither exhaust memory nor stall the loop. Callers that expect more pass their own cap.
    static constexpr std::size_t DEFAULT_MAX_BODY_BYTES = 1024 * 1024;

    virtual ~HttpClient() = default;

    // Returns 0 (and answers with an error on the next turn) for a URL that is not http or https.
    // A POST always goes out on a connection of its own and is never sent twice: a kept-alive
    // connection that the server drops would otherwise make the transport send it again.
    virtual RequestId get(const std::string& url, Callback done, long timeoutMs = DEFAULT_TIMEOUT_MS,
                          std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES) = 0;
    virtual RequestId postJson(const std::string& url, const std::string& jsonBody, Callback done,
                               long timeoutMs = DEFAULT_TIMEOUT_MS,
                               std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES) = 0;
    // The callback of a cancelled request never runs.
    virtual void cancel(RequestId id) = 0;
    // Moves transfers on and delivers finished results (the loop's HTTP step).
    virtual void pump() = 0;
    virtual std::size_t activeCount() const = 0;

    // The platform's one address check, also kept by the URL opener for outside links: http or https
    // (any case), a host, and no control characters or blanks anywhere.
    static bool isAllowedUrl(const std::string& url);
};

} // namespace platform
