/*
 * Runs a real HTTP server on the loopback interface that plays the maker's side of the JSON-RPC
 * protocol for tests. A test queues replies, points the client at url() and later reads back the
 * requests and the breaches noted. Each POST goes through handle(), which parses it, checks it,
 * stores it, picks a reply, waits if that reply is held and then fills in the answer. Handlers run
 * on the server's threads while the test runs on its own, so shared state sits behind one mutex or
 * in atomics. A breach never changes the answer, so a test has to look at problems() itself.
 */
#pragma once
// The maker's server on 127.0.0.1: checks signatures, echoes ids, plays scripted replies, notes breaches.

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/hmac.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kivora::mobile::test {

class FakeMakerServer {
public:
    using json = nlohmann::json;
    static constexpr const char* PATH = "/MobileNetwork/JsonRpcServlet";

    // One answer to play. The factories set the kind, and withStatus() and held() return changed
    // copies, so they can be chained, as in Reply::result(true).held().
    struct Reply {
        enum class Kind { Result, Error, Raw, Drop };
        Kind kind = Kind::Result;
        json value;        // the result, or the error object
        std::string body;  // Raw: "$ID" becomes the request id as JSON, "$NID" its bare text
        int status = 200;  // the HTTP status of the answer
        bool hold = false; // wait for release() before answering

        static Reply result(json v) { return {Kind::Result, std::move(v), {}, 200, false}; }
        static Reply error(json errorObject) { return {Kind::Error, std::move(errorObject), {}, 200, false}; }
        static Reply raw(std::string body, int status = 200) {
            return {Kind::Raw, {}, std::move(body), status, false};
        }
        static Reply drop() { return {Kind::Drop, {}, {}, 200, false}; }
        Reply withStatus(int s) const {
            Reply r = *this;
            r.status = s;
            return r;
        }
        Reply held() const {
            Reply r = *this;
            r.hold = true;
            return r;
        }
    };

    struct Request {
        std::string method;
        json params;
        json id;
        std::string body;
    };

    // The route is set before listening starts, and binding comes before the thread so that the
    // port is known once the constructor returns. It then polls for up to one second, 500 times 2
    // ms, until the server runs.
    explicit FakeMakerServer(std::string secret) : m_secret(std::move(secret)) {
        m_server.Post(PATH,
                      [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
        // One request per connection, so that stopping never waits for an idle keep-alive.
        m_server.set_keep_alive_max_count(1);
        // Small answers go out at once instead of waiting to be merged with later data.
        m_server.set_tcp_nodelay(true);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 500 && !m_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    ~FakeMakerServer() {
        {
            // The flag is set under the mutex so that a handler about to wait cannot miss it. Held
            // handlers must be woken before stop() and join(), which would otherwise wait for a
            // handler that nobody releases.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_cv.notify_all();
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }

    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + PATH; }

    // Replies are played in order for their method; without one the method's default answers.
    void script(const std::string& method, Reply reply) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_scripts[method].push_back(std::move(reply));
    }
    void setDefault(const std::string& method, Reply reply) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_defaults[method] = std::move(reply);
    }

    // Lets every held reply go out; returns once they are on their way.
    void release() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Frees the tickets handed out so far. With holds 1 and 2 waiting this becomes 2 and both
        // go on, while a later hold gets ticket 3 and waits for the next release. The wait below
        // gives up after five seconds.
        m_releases = m_holdsStarted;
        m_cv.notify_all();
        m_cv.wait_for(lock, std::chrono::seconds(5), [&] { return m_holdsWaiting == 0; });
    }
    // Lets a test wait until a request is really being held; a release() that comes earlier does
    // not free it.
    int heldCount() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holdsWaiting;
    }

    // Returns copies in order of arrival, so the caller can read them while handlers add more. An
    // empty method name selects all requests.
    std::vector<Request> requests(const std::string& method = "") const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Request> out;
        for (const auto& r : m_requests)
            if (method.empty() || r.method == method) out.push_back(r);
        return out;
    }
    std::size_t count(const std::string& method = "") const { return requests(method).size(); }
    // Requests whose handling has finished (their answer is written or dropped).
    std::size_t answered() const { return m_answered.load(); }

    std::vector<std::string> problems() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_problems;
    }

    // The server's own canonical text (the test requests use ASCII names only, so map order is
    // code-unit order).
    static std::string canonical(const json& v) {
        // Builds the text that is signed: strings go in bare, array elements and key-value pairs
        // follow each other with no separators, and keys come sorted because json objects are
        // ordered maps. For example {"b": [1, 2.0], "a": "x"} becomes axb12. Booleans and null
        // match no branch and add nothing.
        if (v.is_string()) return v.get<std::string>();
        if (v.is_number_integer() || v.is_number_unsigned()) return v.dump();
        if (v.is_number_float()) {
            double d = v.get<double>();
            // A float with a whole value is written as an integer, so 2.0 gives 2, while 2.5 stays
            // 2.5.
            return d == static_cast<double>(static_cast<long long>(d))
                       ? std::to_string(static_cast<long long>(d))
                       : v.dump();
        }
        std::string out;
        if (v.is_array())
            for (const auto& e : v)
                out += canonical(e);
        if (v.is_object())
            for (auto it = v.begin(); it != v.end(); ++it)
                out += it.key() + canonical(it.value());
        return out;
    }

    static std::string hmacMd5(const std::string& key, const std::string& text) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
        static const char* hex = "0123456789abcdef";
        std::string out;
        // Writes two lowercase digits per byte, high half first: 0x3f becomes 3f, and the 16 bytes
        // of an MD5 digest become 32 characters.
        for (unsigned i = 0; i < length; ++i) {
            out.push_back(hex[digest[i] >> 4]);
            out.push_back(hex[digest[i] & 15]);
        }
        return out;
    }

private:
    static bool isSigned(const std::string& method) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        return method.rfind("Stats.", 0) == 0 || method.rfind("Ads.", 0) == 0 ||
               method == "Incentives.getReward";
    }

    // Takes the mutex itself, which is not recursive, so it must not be called with the lock held.
    void problem(std::string text) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_problems.push_back(std::move(text));
    }

    void checkSignatures(const std::string& method, const json& params) {
        if (!params.is_array()) return;
        for (const auto& p : params) {
            if (!p.is_object()) continue;
            // A missing signature is a breach just for the methods that require one, but a
            // signature that is present gets checked whatever the method.
            if (!p.contains("hmac3") || !p["hmac3"].is_string()) {
                if (isSigned(method)) problem(method + ": unsigned parameters");
                continue;
            }
            json copy = p;
            // The signature covers all other fields and cannot cover itself, so it is removed
            // before the text is built again.
            copy.erase("hmac3");
            if (hmacMd5(m_secret, canonical(copy)) != p["hmac3"].get<std::string>())
                problem(method + ": bad signature over \"" + canonical(copy) + "\"");
        }
    }

    Reply nextReply(const std::string& method) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Scripted replies are used up first, then the method's default, which stays in place, and
        // then the built-in answers. Stats.init without either gets a new session id each time:
        // sid-1, sid-2 and so on.
        auto& queue = m_scripts[method];
        if (!queue.empty()) {
            Reply r = queue.front();
            queue.pop_front();
            return r;
        }
        if (auto it = m_defaults.find(method); it != m_defaults.end()) return it->second;
        if (method == "Stats.init") return Reply::result({{"sid", "sid-" + std::to_string(++m_sidCounter)}});
        return Reply::result(true);
    }

    static std::string bareId(const json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

    void handle(const httplib::Request& req, httplib::Response& res) {
        // With exceptions turned off, malformed JSON gives a discarded value that is no object.
        // The raw body is still recorded and the breach is noted below.
        json body = json::parse(req.body, nullptr, false);
        Request record;
        record.body = req.body;
        if (body.is_object()) {
            record.method = body.value("method", "");
            record.params = body.value("params", json());
            record.id = body.value("id", json());
        }
        bool stats = record.method.rfind("Stats.", 0) == 0;
        // Counts open statistics requests, and the matching decrement comes after any hold. If one
        // Stats request is held and a second arrives, the counter reaches 2 and the overlap is
        // noted.
        if (stats && ++m_openStats > 1) problem("two statistics requests open at once");
        if (req.body.find(m_secret) != std::string::npos) problem(record.method + ": the secret was sent");
        if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0)
            problem(record.method + ": content type is not application/json");
        if (!body.is_object() || body.value("jsonrpc", "") != "2.0") problem("not a JSON-RPC 2.0 request");
        checkSignatures(record.method, record.params);
        {
            // Stored before any hold, so a test can see a request that is still waiting for its
            // answer. The block ends the lock, which nextReply() takes again.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(record);
        }

        Reply reply = nextReply(record.method);
        if (reply.hold) {
            std::unique_lock<std::mutex> lock(m_mutex);
            int ticket = ++m_holdsStarted;
            ++m_holdsWaiting;
            // Waiting gives up the mutex, so other requests and the test can go on. The notify
            // below wakes release(), which waits for the number of holds to reach zero.
            m_cv.wait(lock, [&] { return m_stopping || m_releases >= ticket; });
            --m_holdsWaiting;
            m_cv.notify_all();
        }

        std::string text;
        switch (reply.kind) {
        case Reply::Kind::Result:
            text = json{{"jsonrpc", "2.0"}, {"id", record.id}, {"result", reply.value}}.dump();
            break;
        case Reply::Kind::Error:
            text = json{{"jsonrpc", "2.0"}, {"id", record.id}, {"error", reply.value}}.dump();
            break;
        case Reply::Kind::Raw:
            text = reply.body;
            // For the string id "7", $NID becomes 7 and $ID becomes "7" with its quotes; for a
            // numeric id both give the same text.
            for (std::size_t at; (at = text.find("$NID")) != std::string::npos;)
                text.replace(at, 4, bareId(record.id));
            for (std::size_t at; (at = text.find("$ID")) != std::string::npos;)
                text.replace(at, 3, record.id.dump());
            break;
        case Reply::Kind::Drop:
            // Headers promise a body that never comes: the client sees the connection break.
            res.set_content_provider(1000, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            break;
        }
        if (reply.kind != Reply::Kind::Drop) res.set_content(text, "application/json");
        res.status = reply.status;
        // Happens before the server sends the answer, so a client that sends its next request on
        // receiving this one is not counted as overlapping.
        if (stats) --m_openStats;
        ++m_answered;
    }

    std::string m_secret;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;

    // Guards the members from m_stopping to m_problems, and is mutable so that const readers can
    // lock it. The secret needs no lock, as it is not changed after construction.
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stopping = false;
    int m_holdsStarted = 0;
    int m_holdsWaiting = 0;
    // Highest hold ticket allowed to go on; tickets are the values m_holdsStarted takes.
    int m_releases = 0;
    int m_sidCounter = 0;
    std::map<std::string, std::deque<Reply>> m_scripts;
    std::map<std::string, Reply> m_defaults;
    std::vector<Request> m_requests;
    std::vector<std::string> m_problems;
    std::atomic<int> m_openStats{0};
    std::atomic<std::size_t> m_answered{0};
};

} // namespace kivora::mobile::test
