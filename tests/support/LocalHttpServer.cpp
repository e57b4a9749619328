/*
 * Serves scripted HTTP replies on the loopback address from a thread of its own. The GET, POST,
 * PUT and DELETE handlers lead into dispatch(), which records the request, waits while replies are
 * held, then looks up the handler by method and path. One mutex guards the routes, the record and
 * the holding and stopping flags. One condition variable wakes both the tests that wait for
 * requests and the workers that wait for release() or stop().
 */
#include "LocalHttpServer.h"

#include <chrono>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::test {

// Names match case-sensitively, because the recorded headers sit in a plain multimap. A missing
// header and an empty one both give an empty string.
std::string LocalHttpServer::RecordedRequest::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

LocalHttpServer::LocalHttpServer() {
    // An idle connection is dropped after one second, so a worker waiting on it does not delay
    // shutdown for longer.
    m_server.set_keep_alive_timeout(1);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    };
    m_server.Get(".*", handler);
    m_server.Post(".*", handler);
    m_server.Put(".*", handler);
    m_server.Delete(".*", handler);
    // Binding comes before the thread starts, so the port is known, and a failure can be thrown,
    // on the constructing thread.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("LocalHttpServer: cannot bind a loopback port");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() is only safe once the accept loop runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalHttpServer::~LocalHttpServer() {
    stop();
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LocalHttpServer::on(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    m_routes[{method, path}] = std::move(handler);
}

void LocalHttpServer::reply(const std::string& method, const std::string& path, int status, std::string body,
                            std::string contentType) {
    // The handler outlives this call, so it owns its copies of the body and content type.
    on(method, path,
       [status, body = std::move(body), contentType = std::move(contentType)](const httplib::Request&,
                                                                              httplib::Response& response) {
           response.status = status;
           response.set_content(body, contentType.c_str());
       });
}

void LocalHttpServer::echo(const std::string& path) {
    on("POST", path, [](const httplib::Request& request, httplib::Response& response) {
        response.status = 200;
        response.set_content(request.body, request.get_header_value("Content-Type").c_str());
    });
}

void LocalHttpServer::hold() {
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void LocalHttpServer::release() {
    {
        // The flag changes under the mutex, so a worker between its check and its sleep cannot
        // miss the wake-up.
        std::lock_guard lock(m_mutex);
        m_holding = false;
    }
    m_changed.notify_all();
}

std::vector<LocalHttpServer::RecordedRequest> LocalHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t LocalHttpServer::requestCount() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

bool LocalHttpServer::waitForRequests(std::size_t n, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    // Counts from construction, not from this call: with two requests already recorded, waiting
    // for two returns at once. False means the time ran out.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_requests.size() >= n; });
}

void LocalHttpServer::dispatch(const httplib::Request& request, httplib::Response& response) {
    Handler handler;
    {
        std::unique_lock lock(m_mutex);
        RecordedRequest recorded{request.method, request.path, request.body, {}};
        for (const auto& [name, value] : request.headers)
            recorded.headers.emplace(name, value);
        m_requests.push_back(std::move(recorded));
        // Wakes waitForRequests() before the hold below, so a test can see a request whose reply
        // is still held.
        m_changed.notify_all();
        // The wait gives up the mutex, so other requests can be recorded and release() can get in.
        m_changed.wait(lock, [this] { return !m_holding || m_stopping; });
        if (m_stopping) {
            response.status = 503;
            return;
        }
        // Looked up after the hold, so a route set while the request waited applies. The handler
        // is copied and runs without the mutex; it may call on() or requests() without deadlock.
        auto it = m_routes.find({request.method, request.path});
        if (it != m_routes.end()) handler = it->second;
    }
    if (!handler) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    handler(request, response);
}

void LocalHttpServer::stop() {
    if (m_stopped) return;
    m_stopped = true;
    {
        std::lock_guard lock(m_mutex);
        // Set before the join below: a worker still held would otherwise never return, and the
        // server thread could not finish.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_server.stop();
    if (m_thread.joinable()) m_thread.join();
}

// Port 0 lets the system choose, so the number is read back with getsockname() and turned to host
// byte order. Gives -1 if a call fails.
int LocalHttpServer::unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    int port = -1;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

} // namespace platform::test
