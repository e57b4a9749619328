#pragma once
// A loopback HTTP server that misbehaves on purpose, on 127.0.0.1 and a free port: each request gets
// the next scripted behaviour (an answer kept alive or closed, a connection dropped without a reply,
// an endless body, a body dripped byte by byte). cpp-httplib gives no hold on the socket for these.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::test {

class HostileHttpServer {
public:
    struct Behaviour {
        enum class Kind { Answer, Drop, Endless, Drip };
        Kind kind = Kind::Answer;
        std::string body;       // Answer and Drip: the body ("$ID" becomes the request's JSON id)
        bool keepAlive = false; // Answer: the connection stays open for the next request
        int dripEveryMs = 0;    // Drip: one byte this often (on the server's thread)

        static Behaviour answer(std::string body, bool keepAlive = false) {
            return {Kind::Answer, std::move(body), keepAlive, 0};
        }
        static Behaviour drop() { return {Kind::Drop, {}, false, 0}; }
        static Behaviour endless() { return {Kind::Endless, {}, false, 0}; }
        static Behaviour drip(std::string body, int everyMs) {
            return {Kind::Drip, std::move(body), false, everyMs};
        }
    };

    struct Request {
        int connection; // which accepted connection carried it, from 1
        std::string body;
    };

    HostileHttpServer();
    ~HostileHttpServer();
    HostileHttpServer(const HostileHttpServer&) = delete;
    HostileHttpServer& operator=(const HostileHttpServer&) = delete;

    std::string url(const std::string& path = "/") const;
    // Played in order, one per request; without one, a plain JSON-RPC success answers.
    void script(Behaviour behaviour);
    std::vector<Request> requests() const;
    // The number of requests whose behaviour has been played to its end.
    std::size_t finished() const { return m_finished.load(); }

private:
    void acceptLoop();
    void serve(int socket, int connection);
    Behaviour next();

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::size_t> m_finished{0};
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    std::deque<Behaviour> m_script;
    std::vector<Request> m_requests;
    std::vector<std::thread> m_connections;
};

} // namespace platform::test
