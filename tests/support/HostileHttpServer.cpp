/*
 * Serves scripted HTTP replies over raw sockets, so a test decides how each connection behaves.
 * The constructor opens the listening socket and starts an accept thread, which gives each
 * connection a thread of its own. That thread reads a whole request, records it, takes the next
 * scripted behaviour and plays it. One mutex guards the script, the recorded requests and the list
 * of connection threads. The atomic stop flag is polled by the loops, which lets the destructor
 * join the threads.
 */
#include "HostileHttpServer.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace platform::test {

namespace {

// Waits for the socket to be readable, checking now and then whether the server stops.
bool readable(int socket, const std::atomic<bool>& stopping) {
    // The 20 ms timeout bounds how long a silent socket can delay the stop. A hang-up also counts
    // as readable; the recv that follows then returns 0 or less.
    while (!stopping) {
        pollfd p{socket, POLLIN, 0};
        int n = ::poll(&p, 1, 20);
        if (n > 0) return true;
        if (n < 0) return false;
    }
    return false;
}

// send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
// connection into an error return instead of a SIGPIPE that would end the test process.
bool sendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string headers(std::size_t length, bool keepAlive) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: " + (keepAlive ? "keep-alive" : "close") + "\r\n\r\n";
}

} // namespace

HostileHttpServer::HostileHttpServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads the choice back for url().
    address.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    ::listen(m_listen, 16);
    // Started last, because the loop polls m_listen at once.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

HostileHttpServer::~HostileHttpServer() {
    m_stopping = true;
    // The acceptor is joined first: after that nothing adds to m_connections, so it can be walked
    // without the lock.
    if (m_acceptor.joinable()) m_acceptor.join();
    for (auto& t : m_connections)
        if (t.joinable()) t.join();
    ::close(m_listen);
}

std::string HostileHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HostileHttpServer::script(Behaviour behaviour) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.push_back(std::move(behaviour));
}

std::vector<HostileHttpServer::Request> HostileHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

HostileHttpServer::Behaviour HostileHttpServer::next() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // This default still carries $ID, which serve() fills in as it does for scripted bodies.
    if (m_script.empty()) return Behaviour::answer(R"({"jsonrpc":"2.0","id":$ID,"result":true})");
    Behaviour b = std::move(m_script.front());
    m_script.pop_front();
    return b;
}

void HostileHttpServer::acceptLoop() {
    int count = 0;
    while (readable(m_listen, m_stopping)) {
        int socket = ::accept(m_listen, nullptr, nullptr);
        if (socket < 0) continue;
        const int connection = ++count;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.emplace_back([this, socket, connection] { serve(socket, connection); });
    }
}

void HostileHttpServer::serve(int socket, int connection) {
    // Lives across requests, since one recv may bring bytes that belong to the next request on a
    // kept connection.
    std::string buffer;
    bool open = true;
    while (open && !m_stopping) {
        // One request: headers, then a body of Content-Length bytes.
        std::size_t headerEnd;
        while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            char chunk[4096];
            if (!readable(socket, m_stopping)) break;
            ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        // The client closed, an error came or the server is stopping: the connection ends with
        // nothing recorded.
        if (headerEnd == std::string::npos) break;
        std::size_t length = 0;
        const std::string head = buffer.substr(0, headerEnd);
        // With neither spelling present the length stays 0 and the body is empty.
        for (const char* name : {"Content-Length:", "content-length:"})
            if (auto at = head.find(name); at != std::string::npos)
                length = std::stoul(head.substr(at + std::strlen(name)));
        // The 4 is the blank-line separator: headers ending at 120 with a length of 17 need 141
        // bytes in the buffer.
        while (buffer.size() < headerEnd + 4 + length) {
            char chunk[4096];
            if (!readable(socket, m_stopping)) break;
            ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        if (buffer.size() < headerEnd + 4 + length) break;
        const std::string body = buffer.substr(headerEnd + 4, length);
        buffer.erase(0, headerEnd + 4 + length);
        {
            // Recorded before the behaviour is played, so a dropped request shows up in requests()
            // too.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back({connection, body});
        }
        // Parsing without exceptions: a malformed body yields a value that is not an object, and
        // the id becomes null. dump() keeps the JSON form, so 7 stays 7 and a string id keeps its
        // quotes.
        auto request = nlohmann::json::parse(body, nullptr, false);
        const std::string id = request.is_object() ? request.value("id", nlohmann::json()).dump() : "null";

        Behaviour b = next();
        std::string reply = b.body;
        for (std::size_t at; (at = reply.find("$ID")) != std::string::npos;)
            reply.replace(at, 3, id);
        switch (b.kind) {
        case Behaviour::Kind::Answer:
            // The length is taken after $ID was replaced, so it matches the bytes sent. A failed
            // send closes the connection even with keepAlive set.
            open = sendAll(socket, headers(reply.size(), b.keepAlive) + reply) && b.keepAlive;
            break;
        case Behaviour::Kind::Drop:
            open = false;
            break;
        case Behaviour::Kind::Endless: {
            // Chunked, so no length warns the client: it goes on until the client hangs up.
            sendAll(
                socket,
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
            // Chunk sizes are hexadecimal: 4000 announces the 16384 spaces that follow. The
            // zero-size chunk that would end the body is never sent.
            const std::string chunk = "4000\r\n" + std::string(0x4000, ' ') + "\r\n";
            while (!m_stopping && sendAll(socket, chunk)) {
            }
            open = false;
            break;
        }
        case Behaviour::Kind::Drip:
            open = false;
            // The full length is announced at once, so the client keeps waiting for the rest; 40
            // bytes at 50 ms take about two seconds.
            if (!sendAll(socket, headers(reply.size(), false))) break;
            for (char c : reply) {
                if (m_stopping || !sendAll(socket, std::string(1, c))) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(b.dripEveryMs));
            }
            break;
        }
        // Also reached when the client hangs up midway, which is how an endless reply normally
        // gets counted.
        ++m_finished;
    }
    ::close(socket);
}

} // namespace platform::test
