// Transport tests of the curl client against a loopback server. The loop pumps with a short real wait
// because the server runs on other threads; nothing here measures time.
#include "platform/net/CurlHttpClient.h"

#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using platform::CurlHttpClient;
using platform::HttpClient;
using platform::HttpResponse;
using platform::test::LocalHttpServer;

namespace {

// Gives each test its own server and client. Results come out of client.pump() on the test's
// thread, so a test has to keep pumping, through pumpUntil() or run(), for its callbacks to be
// called.
class CurlHttpClientTest : public ::testing::Test {
protected:
    // Pumps until done() holds or a generous bound passes; false when it never held.
    bool pumpUntil(const std::function<bool()>& done, int boundMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
        // The condition is tested before the clock and before pumping: if it holds already,
        // nothing is pumped, and a condition met by the last pump still counts even when the bound
        // has passed meanwhile.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            client.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Starts a request through start(callback) and waits for its one result, checking that it never
    // arrives inside the call.
    std::optional<HttpResponse> run(const std::function<HttpClient::RequestId(HttpClient::Callback)>& start) {
        std::optional<HttpResponse> result;
        int calls = 0;
        bool inCall = true;
        // The response is copied into result so that it can be looked at after the callback has
        // returned. The captured locals live in run(), which therefore waits for the answer before
        // it returns.
        start([&](const HttpResponse& r) {
            EXPECT_FALSE(inCall) << "result delivered inside the call";
            ++calls;
            result = r;
        });
        // Cleared only after start() has returned, so a callback run from within start() still
        // sees true and fails the test.
        inCall = false;
        EXPECT_FALSE(result);
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. When the wait fails, run() returns an empty optional, which is why the callers
        // assert on it before they look inside.
        EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
        // One more pump after the result gives a second delivery the chance to show up in calls.
        client.pump();
        EXPECT_EQ(calls, 1);
        return result;
    }

    // Members are destroyed in reverse order, so the client goes first, while the server it may
    // still be connected to is running.
    LocalHttpServer server;
    CurlHttpClient client;
};

TEST_F(CurlHttpClientTest, GetReturnsTheText) {
    server.reply("GET", "/mobile_external_data/LMF/duskHarbor.txt", 200, "buy_book_url_ios=http://a\n");
    auto r =
        run([&](auto cb) { return client.get(server.url("/mobile_external_data/LMF/duskHarbor.txt"), cb); });
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "buy_book_url_ios=http://a\n");
    EXPECT_TRUE(r->error.empty());
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(CurlHttpClientTest, SendsTheUserAgentItWasGivenOrElseTheDefaultOne) {
    server.reply("GET", "/agent", 200, "ok");
    // The default is static, shared by every client in the process, so it is set before the
    // clients are made and emptied again at the end of the test.
    CurlHttpClient::setDefaultUserAgent("Default/1");
    const struct {
        std::optional<std::string> given;
        const char* sent;
    } cases[] = {{"Given/2", "Given/2"}, {std::nullopt, "Default/1"}, {"", ""}};
    for (const auto& c : cases) {
        // The agent is fixed when a client is made, so each case needs its own client. pumpUntil()
        // pumps the fixture's client, hence the separate loop below.
        auto other =
            c.given ? std::make_unique<CurlHttpClient>(*c.given) : std::make_unique<CurlHttpClient>();
        bool done = false;
        other->get(server.url("/agent"), [&](const HttpResponse&) { done = true; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < end) {
            other->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done) << c.sent;
        // The server keeps the requests of all cases; the last one belongs to this client.
        EXPECT_EQ(server.requests().back().header("User-Agent"), c.sent);
    }
    CurlHttpClient::setDefaultUserAgent("");
}

TEST_F(CurlHttpClientTest, GetReturnsBinaryBodiesWhole) {
    // The length is given because the bytes contain NULs: 8 bytes of signature, 4 of length and 4
    // of name make 16, while a plain C string would end after the first 8.
    const std::string picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    server.reply("GET", "/ad.png", 200, picture, "image/png");
    auto r = run([&](auto cb) { return client.get(server.url("/ad.png"), cb); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, picture);
}

TEST_F(CurlHttpClientTest, PostSendsTheJsonBody) {
    // The server sends back what it received, so an equal response body shows that the JSON went
    // out and came back unchanged.
    server.echo("/MobileNetwork/JsonRpcServlet");
    const std::string body = R"({"jsonrpc":"2.0","method":"Stats.init","params":[{"appId":488}],"id":"1"})";
    auto r =
        run([&](auto cb) { return client.postJson(server.url("/MobileNetwork/JsonRpcServlet"), body, cb); });
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(r->body, body);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
}

TEST_F(CurlHttpClientTest, AServerErrorIsAResponseThatIsNotOk) {
    server.reply("POST", "/rpc", 500, "Internal Server Error");
    auto r = run([&](auto cb) { return client.postJson(server.url("/rpc"), "{}", cb); });
    ASSERT_TRUE(r);
    // ok follows the HTTP status, not merely the arrival of an answer; status and body are still
    // filled in for the caller.
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->status, 500);
    EXPECT_EQ(r->body, "Internal Server Error");
    EXPECT_FALSE(r->timedOut);
}

TEST_F(CurlHttpClientTest, ARefusedConnectionIsATransportError) {
    const int port = LocalHttpServer::unusedPort();
    ASSERT_GT(port, 0);
    auto r = run([&](auto cb) { return client.get("http://127.0.0.1:" + std::to_string(port) + "/x", cb); });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    // No HTTP answer came, so there is no status to report and 0 stands in its place; the reason
    // is in error.
    EXPECT_EQ(r->status, 0);
    EXPECT_FALSE(r->error.empty());
    EXPECT_FALSE(r->timedOut);
}

TEST_F(CurlHttpClientTest, AReplyHeldPastTheTimeOutEndsTimedOut) {
    server.reply("GET", "/slow", 200, "late");
    server.hold();
    // The time-out of 200 ms is far below the 10 seconds that run() waits, so the client's own
    // limit ends the request. The server is released only afterwards, so the reply can't win the
    // race.
    auto r = run([&](auto cb) { return client.get(server.url("/slow"), cb, 200); });
    server.release();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->timedOut);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->body, "");
}

TEST_F(CurlHttpClientTest, ACancelledRequestNeverAnswers) {
    server.reply("GET", "/a", 200, "a");
    server.hold();
    bool cancelledCalled = false;
    const auto id = client.get(server.url("/a"), [&](const HttpResponse&) { cancelledCalled = true; });
    // Waits until the server has the request, so that cancel() meets one in flight. Cancelling
    // before release() keeps the reply from arriving first.
    ASSERT_TRUE(pumpUntil([&] { return server.requestCount() == 1; }));
    client.cancel(id);
    server.release();
    // A later request on the same client completes; the cancelled one stays silent.
    auto r = run([&](auto cb) { return client.get(server.url("/a"), cb); });
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    EXPECT_FALSE(cancelledCalled);
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(CurlHttpClientTest, AFinishedButUndeliveredResultCanStillBeCancelled) {
    server.reply("GET", "/a", 200, "a");
    server.reply("GET", "/b", 200, "b");
    // Whichever answers first cancels the other: the other's callback must not run, whether it was
    // still in flight or had finished within the same pump.
    HttpClient::RequestId ids[2] = {0, 0};
    int calls = 0;
    // The callbacks capture ids by reference because the other id isn't known yet when the first
    // request starts. Both ids are set by the time either callback runs, since results come only
    // from pump().
    ids[0] = client.get(server.url("/a"), [&](const HttpResponse&) {
        ++calls;
        client.cancel(ids[1]);
    });
    ids[1] = client.get(server.url("/b"), [&](const HttpResponse&) {
        ++calls;
        client.cancel(ids[0]);
    });
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    // These pumps give the cancelled request time to deliver wrongly; calls must stay at 1.
    for (int i = 0; i < 20; ++i)
        client.pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(CurlHttpClientTest, NonHttpUrlsAreRefusedWithoutContactingAnyone) {
    platform::test::LogCapture log;
    for (const std::string& url : {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/",
                                   std::string("file:///etc/passwd"), std::string("gopher://127.0.0.1/")}) {
        // A refusal also goes through run(), so it must arrive from a later pump, exactly once,
        // like any other result.
        auto r = run([&](auto cb) { return client.get(url, cb); });
        ASSERT_TRUE(r) << url;
        EXPECT_FALSE(r->ok) << url;
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CurlHttpClientTest, RedirectsToOtherSchemesAreNotFollowed) {
    // If the client followed this redirect, the body would hold the text of a local file; the
    // search for "root:" below looks for that.
    server.on("GET", "/moved", [](const httplib::Request&, httplib::Response& response) {
        response.status = 302;
        response.set_header("Location", "file:///etc/passwd");
    });
    auto r = run([&](auto cb) { return client.get(server.url("/moved"), cb); });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->body.find("root:"), std::string::npos);
}

TEST_F(CurlHttpClientTest, ACallbackMayStartTheNextRequest) {
    server.reply("GET", "/first", 200, "1");
    server.reply("GET", "/second", 200, "2");
    std::string seen;
    client.get(server.url("/first"), [&](const HttpResponse& r) {
        seen += r.body;
        // Starts a request while pump() is still delivering the first result, so the client must
        // cope with its requests changing during delivery. "12" is reached only when both bodies
        // arrive, in this order.
        client.get(server.url("/second"), [&](const HttpResponse& r2) { seen += r2.body; });
    });
    ASSERT_TRUE(pumpUntil([&] { return seen == "12"; }));
}

} // namespace

TEST_F(CurlHttpClientTest, ABodyBeyondItsCapEndsTheTransferAndKeepsNothingOfIt) {
    const std::string picture(5000, 'p');
    server.reply("GET", "/ad.png", 200, picture, "image/png");
    // Streamed without a length, in five pieces: the cap is found while reading, against what has
    // arrived so far.
    server.on("GET", "/stream.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("image/png", [&](std::size_t, httplib::DataSink& sink) {
            // The size is a multiple of 1000, so the last piece ends exactly at the end of the
            // picture.
            for (std::size_t at = 0; at < picture.size(); at += 1000)
                sink.write(picture.data() + at, 1000);
            sink.done();
            return true;
        });
    });
    // The cap is inclusive: 5000 bytes pass a cap of 5000 and fail one of 4999. With 4096 the
    // first four pieces, 4000 bytes, still fit and the fifth goes over, so bytes already taken in
    // must be dropped again.
    const struct {
        const char* path;
        std::size_t cap;
        bool whole;
    } cases[] = {
        {"/ad.png", 5000, true},      {"/ad.png", 4999, false},     {"/stream.png", 5000, true},
        {"/stream.png", 4999, false}, {"/stream.png", 4096, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.cap));
        auto r = run([&](auto cb) {
            return client.get(server.url(c.path), cb, HttpClient::DEFAULT_TIMEOUT_MS, c.cap);
        });
        ASSERT_TRUE(r);
        EXPECT_EQ(r->ok, c.whole);
        EXPECT_EQ(r->tooLarge, !c.whole);
        EXPECT_EQ(r->body, c.whole ? picture : "");
        EXPECT_EQ(r->error.empty(), c.whole);
    }
}
