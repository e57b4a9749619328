/*
 * Runs HTTP requests on one libcurl multi handle and hands over their results from pump. start
 * builds a Transfer, adds it to the multi handle and keeps it in m_transfers; collectFinished
 * turns finished ones into responses in m_ready; deliver moves that queue to m_delivering and runs
 * the callbacks. Requests that fail at once go straight into m_ready, so their callbacks wait for
 * a pump too. The map and the queues have no lock, so calls on one client must not overlap between
 * threads; only the default user agent has a mutex.
 */
#include "platform/net/CurlHttpClient.h"

#include "platform/log/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <mutex>

namespace platform {

namespace {

constexpr const char* TAG = "Http";

std::mutex& defaultAgentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& defaultAgent() {
    static std::string agent;
    return agent;
}

// libcurl's global set-up has to come before its other calls. The once flag keeps it to a single
// run however many clients are built, even from several threads.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// State of one request while libcurl works on it. libcurl holds raw pointers to this object and
// its buffers, so it sits behind a unique_ptr and keeps its address when ownership moves.
struct CurlHttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Callback done;
    std::string postBody; // libcurl reads it during the transfer
    std::string body;
    std::size_t maxBodyBytes = HttpClient::DEFAULT_MAX_BODY_BYTES;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // Answering less than was given makes libcurl end the transfer with a write error.
    static size_t append(char* data, size_t size, size_t count, void* userData) {
        auto* self = static_cast<Transfer*>(userData);
        const size_t n = size * count;
        // Comparing with the room left avoids an overflow in body.size() + n, and body never
        // passes the cap, so the subtraction cannot wrap. With a cap of 10 and 8 bytes held, a
        // chunk of 2 is taken and one of 3 ends the transfer.
        if (n > self->maxBodyBytes - self->body.size()) {
            self->tooLarge = true;
            return 0;
        }
        self->body.append(data, n);
        return n;
    }

    ~Transfer() {
        // The handle still refers to the header list, so it is cleaned up before the list is
        // freed.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(defaultUserAgent()) {}

CurlHttpClient::CurlHttpClient(std::string userAgent) : m_userAgent(std::move(userAgent)) {
    globalInit();
    m_multi = curl_multi_init();
    // m_multi then stays null: start answers every request through refuse, and pump skips
    // collectFinished but still delivers.
    if (!m_multi) Log::error(TAG, "cannot start libcurl's multi interface");
}

CurlHttpClient::~CurlHttpClient() {
    // Each easy handle must leave the multi handle before the Transfer destructor cleans it up,
    // and the multi handle goes last. Callbacks still waiting are dropped without running.
    for (auto& [id, transfer] : m_transfers) {
        if (m_multi) curl_multi_remove_handle(m_multi, transfer->easy);
    }
    m_transfers.clear();
    if (m_multi) curl_multi_cleanup(m_multi);
}

HttpClient::RequestId CurlHttpClient::get(const std::string& url, Callback done, long timeoutMs,
                                          std::size_t maxBodyBytes) {
    return start(url, nullptr, std::move(done), timeoutMs, maxBodyBytes);
}

HttpClient::RequestId CurlHttpClient::postJson(const std::string& url, const std::string& jsonBody,
                                               Callback done, long timeoutMs, std::size_t maxBodyBytes) {
    return start(url, &jsonBody, std::move(done), timeoutMs, maxBodyBytes);
}

void CurlHttpClient::refuse(const std::string& url, Callback done) {
    Log::warning(TAG, "refused a request to a URL that is not http or https");
    (void)url; // never logged: it may carry outside input
    HttpResponse response;
    response.error = "URL refused: only http and https are allowed";
    // m_nextId starts at 1, so 0 marks a refused request. cancel ignores 0, which means this
    // callback cannot be withdrawn.
    m_ready.push_back({0, std::move(done), std::move(response)});
}

HttpClient::RequestId CurlHttpClient::start(const std::string& url, const std::string* jsonBody,
                                            Callback done, long timeoutMs, std::size_t maxBodyBytes) {
    if (!isAllowedUrl(url) || !m_multi) {
        refuse(url, std::move(done));
        return 0;
    }
    if (timeoutMs <= 0) timeoutMs = DEFAULT_TIMEOUT_MS;

    auto transfer = std::make_unique<Transfer>();
    transfer->id = m_nextId++;
    transfer->done = std::move(done);
    transfer->maxBodyBytes = maxBodyBytes;
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        HttpResponse response;
        response.error = "cannot create a transfer";
        // Queued under its real id, so cancel can still remove it before the next pump.
        m_ready.push_back({transfer->id, std::move(transfer->done), std::move(response)});
        return transfer->id;
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // isAllowedUrl sees only the first URL. These two limits make libcurl apply the same rule to
    // redirects, so one that leads to ftp fails.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, CONNECT_TIMEOUT_MS));
    // Keeps libcurl from using signals for time-outs, which does not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (!m_userAgent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, m_userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // A declared length over the cap fails before any of the body is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // The way back from a finished easy handle to its Transfer in collectFinished.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (jsonBody) {
        // CURLOPT_POSTFIELDS stores only the pointer, and the caller's string may be gone by the
        // next pump, so the Transfer needs its own copy before the option is set.
        transfer->postBody = *jsonBody;
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/json");
        // No "100 continue" round trip before the body.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->postBody.size()));
        // libcurl sends a request again when a reused connection turns out dead before any answer;
        // for a call that counts (a statistic, a click, a reward claim) the server may already have
        // acted on the first. A connection of its own, closed afterwards, is never retried.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    const CURLMcode added = curl_multi_add_handle(m_multi, easy);
    const RequestId id = transfer->id;
    // The Transfer never enters m_transfers here; its destructor frees the handle and the headers
    // on return.
    if (added != CURLM_OK) {
        HttpResponse response;
        response.error = curl_multi_strerror(added);
        m_ready.push_back({id, std::move(transfer->done), std::move(response)});
        return id;
    }
    m_transfers.emplace(id, std::move(transfer));
    return id;
}

void CurlHttpClient::cancel(RequestId id) {
    if (id == 0) return;
    auto it = m_transfers.find(id);
    if (it != m_transfers.end()) {
        // Must come before the erase, which destroys the easy handle.
        curl_multi_remove_handle(m_multi, it->second->easy);
        m_transfers.erase(it);
    }
    auto sameId = [id](const Finished& f) { return f.id == id; };
    m_ready.erase(std::remove_if(m_ready.begin(), m_ready.end(), sameId), m_ready.end());
    // Matters when a callback cancels a request whose result waits later in the same round.
    m_delivering.erase(std::remove_if(m_delivering.begin(), m_delivering.end(), sameId), m_delivering.end());
}

void CurlHttpClient::collectFinished() {
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        // Copied now because msg may no longer be valid once the handle is removed from the multi
        // handle.
        const CURLcode result = msg->data.result;
        if (!raw) continue;
        auto it = m_transfers.find(raw->id);
        if (it == m_transfers.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        m_transfers.erase(it);
        curl_multi_remove_handle(m_multi, transfer->easy);

        HttpResponse response;
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        response.timedOut = (result == CURLE_OPERATION_TIMEDOUT);
        response.tooLarge = transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED;
        if (response.tooLarge) {
            // The caller logs the failure: it knows what the transfer was for.
            response.error = "the reply is larger than " + std::to_string(transfer->maxBodyBytes) + " bytes";
        } else {
            response.body = std::move(transfer->body);
            if (result != CURLE_OK)
                response.error = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result);
        }
        // A 404 that arrives whole is not ok, yet keeps its body and an empty error. A body
        // stopped by append ends in a libcurl error, so it is not ok even with status 200.
        response.ok = (result == CURLE_OK && status >= 200 && status < 300);
        m_ready.push_back({transfer->id, std::move(transfer->done), std::move(response)});
    }
}

void CurlHttpClient::deliver() {
    // Only the results that were ready when this pump began; a callback may start, cancel or
    // finish other requests without disturbing this walk.
    m_delivering = std::move(m_ready);
    // A moved-from deque has no promised content, so it is emptied before callbacks add to it.
    m_ready.clear();
    while (!m_delivering.empty()) {
        // Taken out of the queue before the call, so a callback that cancels its own id or another
        // edits m_delivering without destroying the handler that is running.
        Finished next = std::move(m_delivering.front());
        m_delivering.pop_front();
        if (!next.done) continue;
        try {
            next.done(next.response);
        } catch (const std::exception& e) {
            Log::error(TAG, std::string("a response handler failed: ") + e.what());
        } catch (...) {
            Log::error(TAG, "a response handler failed");
        }
    }
}

void CurlHttpClient::pump() {
    // A callback may call pump. Without this return the nested deliver would overwrite
    // m_delivering and lose the results still in it.
    if (m_pumping) return;
    m_pumping = true;
    if (m_multi) collectFinished();
    deliver();
    m_pumping = false;
}

std::size_t CurlHttpClient::activeCount() const {
    // Includes results not yet handed over. Inside a callback its own request no longer counts.
    return m_transfers.size() + m_ready.size() + m_delivering.size();
}

void CurlHttpClient::setDefaultUserAgent(std::string userAgent) {
    // Reaches only clients built afterwards, since the constructor copies the text into
    // m_userAgent.
    std::lock_guard lock(defaultAgentMutex());
    defaultAgent() = std::move(userAgent);
}

std::string CurlHttpClient::defaultUserAgent() {
    std::lock_guard lock(defaultAgentMutex());
    return defaultAgent();
}

} // namespace platform
