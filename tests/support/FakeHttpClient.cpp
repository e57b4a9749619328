/*
 * Keeps a record of each request and delivers the answers a test supplies in two steps: respond()
 * marks the request and queues its answer, and pump() hands queued answers to the callbacks.
 * Records are never removed, so a test can still look at answered and cancelled requests, and a
 * request is answered at most once.
 */
#include "FakeHttpClient.h"

#include <algorithm>

namespace platform::test {

HttpClient::RequestId FakeHttpClient::add(std::string method, const std::string& url, std::string body,
                                          Callback done, long timeoutMs, std::size_t maxBodyBytes) {
    Request request;
    // Ids count up from 1, so list order is also age order and the default 0 matches no request.
    request.id = m_nextId++;
    request.method = std::move(method);
    request.url = url;
    request.body = std::move(body);
    request.timeoutMs = timeoutMs;
    request.maxBodyBytes = maxBodyBytes;
    request.done = std::move(done);
    m_requests.push_back(std::move(request));
    return m_requests.back().id;
}

HttpClient::RequestId FakeHttpClient::get(const std::string& url, Callback done, long timeoutMs,
                                          std::size_t maxBodyBytes) {
    return add("GET", url, {}, std::move(done), timeoutMs, maxBodyBytes);
}

HttpClient::RequestId FakeHttpClient::postJson(const std::string& url, const std::string& jsonBody,
                                               Callback done, long timeoutMs, std::size_t maxBodyBytes) {
    return add("POST", url, jsonBody, std::move(done), timeoutMs, maxBodyBytes);
}

FakeHttpClient::Request* FakeHttpClient::find(RequestId id) {
    for (auto& r : m_requests)
        if (r.id == id) return &r;
    return nullptr;
}

void FakeHttpClient::cancel(RequestId id) {
    if (auto* r = find(id)) r->cancelled = true;
    // An answer queued but not yet pumped is dropped too, so its callback does not run.
    m_answers.erase(
        std::remove_if(m_answers.begin(), m_answers.end(), [id](const auto& a) { return a.first == id; }),
        m_answers.end());
}

void FakeHttpClient::pump() {
    // The queue is emptied before any callback runs, so an answer queued by a callback waits for
    // the next pump().
    auto answers = std::move(m_answers);
    m_answers.clear();
    for (auto& [id, response] : answers) {
        Request* r = find(id);
        // Checked again because an earlier callback in this pass may have cancelled the request,
        // whose answer is already in the local list.
        if (!r || r->cancelled || !r->done) continue;
        // Copied: the callback may add requests, which moves the vector.
        Callback done = r->done;
        done(response);
    }
}

std::size_t FakeHttpClient::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_requests.begin(), m_requests.end(), [this](const Request& r) {
            if (r.cancelled) return false;
            if (!r.answered) return true;
            // An answered request stays active until pump() takes its answer off the queue.
            return std::any_of(m_answers.begin(), m_answers.end(),
                               [&](const auto& a) { return a.first == r.id; });
        }));
}

bool FakeHttpClient::respond(RequestId id, HttpResponse response) {
    Request* r = find(id);
    if (!r || r->answered || r->cancelled) return false;
    r->answered = true;
    m_answers.emplace_back(id, std::move(response));
    return true;
}

bool FakeHttpClient::respondOk(RequestId id, std::string body, long status) {
    HttpResponse response;
    // 204 counts as ok and 404 does not, but both carry their status and body.
    response.ok = status >= 200 && status < 300;
    response.status = status;
    response.body = std::move(body);
    return respond(id, std::move(response));
}

bool FakeHttpClient::respondStatus(RequestId id, long status, std::string body) {
    return respondOk(id, std::move(body), status);
}

bool FakeHttpClient::fail(RequestId id, std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return respond(id, std::move(response));
}

std::vector<HttpClient::RequestId> FakeHttpClient::pending() const {
    std::vector<RequestId> out;
    for (const auto& r : m_requests)
        if (!r.answered && !r.cancelled) out.push_back(r.id);
    return out;
}

// Gives a copy, which stays valid when more requests come but does not show later changes.
std::optional<FakeHttpClient::Request> FakeHttpClient::last() const {
    if (m_requests.empty()) return std::nullopt;
    return m_requests.back();
}

} // namespace platform::test
