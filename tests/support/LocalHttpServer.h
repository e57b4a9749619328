#pragma once
// A loopback HTTP server for tests: scripted replies by method and path on 127.0.0.1 and a free port,
// served from background threads, with every request recorded. Stops when destroyed.

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::test {

class LocalHttpServer {
public:
    // Runs on a server thread: it must only touch what it captured and thread-safe state.
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    struct RecordedRequest {
        std::string method;
        std::string path;
        std::string body;
        std::multimap<std::string, std::string> headers;
        std::string header(const std::string& name) const;
    };

    // Starts listening at once; port() is usable on return.
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path = "/") const;

    // Exact method ("GET", "POST") and path (without query); a later route replaces an earlier one.
    // Unrouted requests get 404.
    void on(const std::string& method, const std::string& path, Handler handler);
    void reply(const std::string& method, const std::string& path, int status, std::string body,
               std::string contentType = "text/plain");
    // Answers a POST with its own body and content type.
    void echo(const std::string& path);

    // While held, requests are recorded but their replies wait until release() or stop().
    void hold();
    void release();

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // Blocks up to timeoutMs for at least n recorded requests (thread hand-over, not timing).
    bool waitForRequests(std::size_t n, int timeoutMs = 5000) const;

    void stop();

    // A loopback port that nothing listens on (bound, read and closed again).
    static int unusedPort();

private:
    void dispatch(const httplib::Request& request, httplib::Response& response);

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = -1;
    bool m_stopped = false;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::pair<std::string, std::string>, Handler> m_routes;
    std::vector<RecordedRequest> m_requests;
    bool m_holding = false;
    bool m_stopping = false;
};

} // namespace platform::test
