/*
 * Runs the JSON-RPC client against a real HTTP server in the test process and checks what each
 * call reports. A test scripts the server's reply, makes a call through the proxy and pumps the
 * loop until the JSONRpcEvent arrives; the fixture's listener gathers these events in one list.
 * Results arrive only while the loop is pumped, so nothing may be expected of the list straight
 * after a call. Bad replies, lost connections and refused addresses all come back as results with
 * an error code, not as exceptions.
 */
#include "NetworkTestFixture.h"

#include "kivora/mobile/FGAppNetwork/JSONRpcErrorResult.h"
#include "kivora/mobile/FGAppNetwork/events/JSONRpcEvent.h"

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;
using Reply = FakeMakerServer::Reply;

class JSONRpcProxyTest : public NetworkTest {
protected:
    void SetUp() override {
        // The base class creates the server, so its address can be read only after this call.
        NetworkTest::SetUp();
        proxy().setServerURL(server->url());
        m_listener = proxy().on<JSONRpcEvent>(JSONRpcEvent::JSONRPC_RESULT, [this](JSONRpcEvent& e) {
            results.push_back({e.id, e.result});
        });
    }

    JSONRpcProxyImpl& proxy() { return FGNetworkContext::current().proxy(); }

    // One call and its one result.
    std::shared_ptr<const IJSONRpcResult> callOnce(const json& tag = nullptr) {
        // The results list must be empty on entry: a leftover entry would end the wait at once and
        // be taken for this call's answer. Loops over cases therefore clear it before each round.
        auto id = proxy().call("Test.echo", json::array({1}), false, tag);
        EXPECT_TRUE(id.has_value());
        EXPECT_TRUE(pumpUntil([&] { return !results.empty(); }));
        // Pumping on after the first result gives a wrongly repeated one the chance to show up in
        // the count below.
        settle();
        EXPECT_EQ(results.size(), 1u);
        // EXPECT does not leave the method, so this keeps a call without an answer from indexing
        // an empty list. Callers assert on the returned pointer.
        if (results.empty()) return nullptr;
        EXPECT_EQ(results[0].first, *id);
        EXPECT_EQ(proxy().pendingCount(), 0u);
        return results[0].second;
    }

    std::vector<std::pair<std::string, std::shared_ptr<const IJSONRpcResult>>> results;

private:
    platform::Connection m_listener;
};

struct ReplyCase {
    const char* name;
    Reply reply;
    // The value -1 means success here, and isError() is expected to be true for every other code.
    int code;
    const char* message;
    json data;
};

TEST_F(JSONRpcProxyTest, EveryReplyEndsInExactlyOneResultWithTheCheckedCodeAndMessage) {
    const int INTERNAL = JSONRpcErrorResult::JERR_INTERNAL;
    // The cases also fix the order of the checks: the body must parse, then the id must match,
    // then the version. The body "null" has neither id nor version and is reported for its id. An
    // "error" member counts only if it is neither null, false, 0 nor empty text. Its code may be a
    // number or numeric text, so "-32601" becomes -32601, while "abc" is replaced by JERR_INTERNAL
    // with a message of its own. The HTTP status plays no part: a valid reply with status 500 is a
    // success.
    const ReplyCase cases[] = {
        {"result", Reply::result({{"sid", "42"}}), -1, "Success", {{"sid", "42"}}},
        {"result absent", Reply::raw(R"({"jsonrpc":"2.0","id":$ID})"), -1, "Success", nullptr},
        {"not JSON", Reply::raw("<html>oops</html>"), INTERNAL, "Can't parse server response", nullptr},
        {"empty body", Reply::raw(""), INTERNAL, "Can't parse server response", nullptr},
        {"numeric id matches", Reply::raw(R"({"jsonrpc":"2.0","id":$NID,"result":7})"), -1, "Success", 7},
        {"missing id", Reply::raw(R"({"jsonrpc":"2.0","result":7})"), INTERNAL,
         "Server returned with wrong response id", nullptr},
        {"other id", Reply::raw(R"({"jsonrpc":"2.0","id":"999","result":7})"), INTERNAL,
         "Server returned with wrong response id", nullptr},
        {"body null", Reply::raw("null"), INTERNAL, "Server returned with wrong response id", nullptr},
        {"wrong version", Reply::raw(R"({"jsonrpc":"1.0","id":$ID,"result":7})"), INTERNAL,
         "Server returned wrong rpc version", nullptr},
        {"version missing", Reply::raw(R"({"id":$ID,"result":7})"), INTERNAL,
         "Server returned wrong rpc version", nullptr},
        {"server error",
         Reply::error({{"code", -32602}, {"message", "Bad params"}, {"data", {{"why", "x"}}}}),
         -32602,
         "Bad params",
         {{"why", "x"}}},
        {"error code as text", Reply::error({{"code", "-32601"}, {"message", "No such method"}}), -32601,
         "No such method", nullptr},
        {"error without code", Reply::error({{"message", "Broken"}}), INTERNAL,
         "Server returned error without error code", nullptr},
        {"error code not a number", Reply::error({{"code", "abc"}, {"message", "Broken"}}), INTERNAL,
         "Server returned error without error code", nullptr},
        {"error null beside a result", Reply::raw(R"({"jsonrpc":"2.0","id":$ID,"error":null,"result":3})"),
         -1, "Success", 3},
        {"error false beside a result", Reply::raw(R"({"jsonrpc":"2.0","id":$ID,"error":false,"result":3})"),
         -1, "Success", 3},
        {"error 0 beside a result", Reply::raw(R"({"jsonrpc":"2.0","id":$ID,"error":0,"result":3})"), -1,
         "Success", 3},
        {"error empty text beside a result",
         Reply::raw(R"({"jsonrpc":"2.0","id":$ID,"error":"","result":3})"), -1, "Success", 3},
        {"HTTP status is not examined", Reply::result(5).withStatus(500), -1, "Success", 5},
        {"HTTP error page", Reply::raw("Internal error", 503), INTERNAL, "Can't parse server response",
         nullptr},
        {"connection dropped", Reply::drop(), INTERNAL, "Connection error", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        server->script("Test.echo", c.reply);
        auto result = callOnce();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->code(), c.code);
        EXPECT_EQ(result->message(), c.message);
        EXPECT_EQ(result->data(), c.data);
        EXPECT_EQ(result->isError(), c.code != -1);
        EXPECT_EQ(result->userData(), json::object());
    }
}

TEST_F(JSONRpcProxyTest, AHeldReplyTimesOutAsConnectionError) {
    // The limit of 300 ms has to stay well below the five seconds pumpUntil() waits, or the helper
    // would give up before the client does.
    proxy().setTimeoutMs(300);
    server->script("Test.echo", Reply::result(1).held());
    auto result = callOnce();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->code(), JSONRpcErrorResult::JERR_INTERNAL);
    EXPECT_EQ(result->message(), "Connection error");
    server->release();
}

TEST_F(JSONRpcProxyTest, AServerThatIsDownGivesConnectionError) {
    std::string url;
    {
        // The inner server lives only to lend its address. It is destroyed at the closing brace,
        // so the call below meets a port where it no longer listens.
        FakeMakerServer gone(TEST_SECRET);
        url = gone.url();
    }
    proxy().setServerURL(url);
    auto result = callOnce();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->message(), "Connection error");
    EXPECT_EQ(server->count(), 0u);
}

TEST_F(JSONRpcProxyTest, AnAddressThatIsNotHttpIsRefusedAsSecurityErrorOnALaterTurn) {
    proxy().setServerURL("file:///etc/passwd");
    auto id = proxy().call("Test.echo");
    // The id is returned before the event fires, so a caller can note it and match the result to
    // it even when the call is refused locally.
    EXPECT_TRUE(results.empty()) << "never inside the call";
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results[0].first, *id);
    EXPECT_EQ(results[0].second->message(), "Security error");
}

TEST_F(JSONRpcProxyTest, TheCallersTagComesBackAndAFalseTagReadsAsAnEmptyObject) {
    // Each pair is the tag passed in and the tag expected back. Values that count as false, namely
    // false, 0, empty text and null, all turn into {}.
    const json tags[][2] = {{"connect", "connect"}, {{{"k", 1}}, {{"k", 1}}}, {false, json::object()},
                            {0, json::object()},    {"", json::object()},     {nullptr, json::object()}};
    for (const auto& t : tags) {
        SCOPED_TRACE(t[0].dump());
        results.clear();
        auto result = callOnce(t[0]);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->userData(), t[1]);
    }
}

TEST_F(JSONRpcProxyTest, RequestsCarryStringIdsFromOneCounterAndParamsOnlyWhenGiven) {
    auto first = proxy().call("Test.a", json::array({1}));
    auto second = proxy().call("Test.b");
    auto note = proxy().call("Test.note", nullptr, true);
    EXPECT_EQ(first, "1");
    EXPECT_EQ(second, "2");
    EXPECT_FALSE(note.has_value());
    // The notification gives no result to wait for, so its arrival is checked at the server, by
    // the number of requests.
    ASSERT_TRUE(waitFor("", 3));
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 2; }));
    settle();

    auto a = server->requests("Test.a").at(0);
    auto b = server->requests("Test.b").at(0);
    auto n = server->requests("Test.note").at(0);
    EXPECT_EQ(a.id, json("1"));
    EXPECT_EQ(a.params, json::array({1}));
    // The raw body is parsed again because the test is about a member being absent, not about it
    // being null.
    EXPECT_EQ(json::parse(b.body).contains("params"), false);
    EXPECT_EQ(json::parse(n.body).contains("id"), false);
    EXPECT_EQ(results.size(), 2u) << "a notification reports nothing";
}

TEST_F(JSONRpcProxyTest, EveryListenerReceivesEveryResult) {
    std::vector<std::string> other;
    auto second = proxy().on<JSONRpcEvent>(JSONRpcEvent::JSONRPC_RESULT,
                                           [&](JSONRpcEvent& e) { other.push_back(e.id); });
    proxy().call("Test.a");
    proxy().call("Test.b");
    ASSERT_TRUE(pumpUntil([&] { return results.size() == 2 && other.size() == 2; }));
    // Two calls are under way at once and their replies may arrive in either order, so the ids are
    // sorted before comparing.
    std::sort(other.begin(), other.end());
    EXPECT_EQ(other, (std::vector<std::string>{"1", "2"}));
}

TEST_F(JSONRpcProxyTest, ResettingTheProcessWithACallInFlightReportsNothingAndDoesNotCrash) {
    server->script("Test.echo", Reply::result(1).held());
    proxy().call("Test.echo");
    // The request has to be at the server before the reset, or the test would not cover a call in
    // flight.
    ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));
    FGNetworkContext::reset();
    // The answer is released after the proxy's context was reset, and settle() keeps pumping the
    // same HTTP client, so a callback into the old proxy would show here.
    server->release();
    settle();
    EXPECT_TRUE(results.empty());
}

} // namespace
} // namespace kivora::mobile::test
