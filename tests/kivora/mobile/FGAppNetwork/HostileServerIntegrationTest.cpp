// The remote-call client against a server that misbehaves: every call ends once, as the documented
// failure, with one log line that names the call and the reason and never holds the reply.
#include "NetworkTestFixture.h"

#include "kivora/mobile/FGAppNetwork/FGStats.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcErrorResult.h"
#include "kivora/mobile/FGAppNetwork/events/JSONRpcEvent.h"
#include "support/HostileHttpServer.h"
#include "support/LogCapture.h"

#include <set>

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;
using Behaviour = platform::test::HostileHttpServer::Behaviour;

// The hostile server is a member, so it is already listening when SetUp asks for its URL. Results
// pile up over a whole test, in order of arrival, and are not cleared between calls.
class HostileServerTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // The base SetUp resets the network context, so the URL and the listener must be set after
        // it; set earlier, they would belong to a proxy that is gone.
        proxy().setServerURL(hostile.url("/MobileNetwork/JsonRpcServlet"));
        m_listener = proxy().on<JSONRpcEvent>(JSONRpcEvent::JSONRPC_RESULT, [this](JSONRpcEvent& e) {
            results.push_back({e.id, e.result});
        });
    }
    void TearDown() override {
        // The listener goes first because the base TearDown still pumps the loop and then resets
        // the context that owns the proxy.
        m_listener.reset();
        NetworkTest::TearDown();
    }

    JSONRpcProxyImpl& proxy() { return FGNetworkContext::current().proxy(); }

    // Calls once and waits for its result; then checks that no second one follows.
    std::shared_ptr<const IJSONRpcResult> callOnce(const std::string& method) {
        // Earlier results stay in the list, so this call's own result is the entry at index
        // "before".
        const std::size_t before = results.size();
        auto id = proxy().call(method, json::array({{{"n", 1}}}));
        EXPECT_TRUE(pumpUntil([&] { return results.size() > before; }, std::chrono::seconds(10)));
        // The condition never holds, so this pumps the loop for the full 20 ms and gives a second
        // result time to show up before the count is checked.
        pumpUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_EQ(results.size(), before + 1);
        // The expectations above do not stop the function; without this check a missing result
        // would be read past the end of the list.
        if (results.size() <= before) return nullptr;
        EXPECT_EQ(results[before].first, *id);
        EXPECT_EQ(proxy().pendingCount(), 0u);
        return results[before].second;
    }

    platform::test::HostileHttpServer hostile;
    std::vector<std::pair<std::string, std::shared_ptr<const IJSONRpcResult>>> results;

private:
    platform::Connection m_listener;
};

TEST_F(HostileServerTest, EachMisbehaviourEndsAsOneConnectionErrorWithOneLineNamingTheCause) {
    proxy().setTimeoutMs(400);
    // The run of x alone is as long as the cap, so the envelope around it pushes the body over.
    // The JSON is valid, which means that only the size can be the reason for refusing it.
    const std::string huge = R"({"jsonrpc":"2.0","id":$ID,"result":")" +
                             std::string(JSONRpcProxyImpl::MAX_REPLY_BYTES, 'x') + R"("})";
    const struct {
        const char* name;
        Behaviour behaviour;
        const char* reason;
    } cases[] = {
        {"an endless body", Behaviour::endless(), "size cap"},
        {"a huge valid body", Behaviour::answer(huge), "size cap"},
        {"a connection dropped without a reply", Behaviour::drop(), "connection error"},
        {"a reply dripped past the time-out", Behaviour::drip(R"({"jsonrpc":"2.0","id":$ID,"result":1})", 40),
         "no complete reply within 400 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostile.script(c.behaviour);
        // A new capture for each case keeps the count of one line per call free of lines from
        // earlier cases.
        platform::test::LogCapture log;
        auto result = callOnce("Stats.log");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->code(), JSONRpcErrorResult::JERR_INTERNAL);
        EXPECT_EQ(result->message(), "Connection error");
        // Only the client's own tag is counted, since other parts may log during the same call.
        std::vector<std::string> lines;
        for (const auto& line : log.lines())
            if (line.tag == "JSONRpcProxy") lines.push_back(line.message);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("(Stats.log)"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        // This looks at lines of every tag: a run of x can only come from the body of the huge
        // reply.
        for (const auto& line : log.lines())
            EXPECT_EQ(line.message.find("xxxx"), std::string::npos) << "no reply text is logged";
    }
    // The client still works afterwards.
    auto fine = callOnce("Stats.log");
    ASSERT_TRUE(fine);
    EXPECT_FALSE(fine->isError());
}

// The two scripted answers are used in order: the init gets session id s-1, then the log with "A"
// gets the endless body. The log for "B" must therefore carry both records.
TEST_F(HostileServerTest, AStatisticsLogLostToAnEndlessReplyKeepsItsRecordsForTheNextLog) {
    hostile.script(Behaviour::answer(R"({"jsonrpc":"2.0","id":$ID,"result":{"sid":"s-1"}})"));
    hostile.script(Behaviour::endless());
    // start() would point the library at the fixture's own server, so the call is spelled out here
    // with the hostile URL.
    initFGNetwork(488, TEST_SECRET, std::nullopt, hostile.url("/MobileNetwork/JsonRpcServlet"));
    auto logs = [&] {
        std::vector<json> out;
        for (const auto& r : hostile.requests())
            if (json body = json::parse(r.body); body["method"] == "Stats.log")
                out.push_back(body["params"][0]);
        return out;
    };
    // settle() compares the counts of the fixture's server, which sees no traffic here. Both
    // conditions are needed: the server may have finished while the client has not yet handled the
    // end of the transfer.
    ASSERT_TRUE(pumpUntil([&] { return hostile.finished() >= 1 && client->activeCount() == 0; }));
    FGStats::action("A");
    ASSERT_TRUE(pumpUntil([&] { return hostile.finished() >= 2 && client->activeCount() == 0; }));
    FGStats::action("B");
    ASSERT_TRUE(pumpUntil([&] { return hostile.finished() >= 3 && client->activeCount() == 0; }));
    auto sent = logs();
    ASSERT_EQ(sent.size(), 2u);
    // One record here would mean that the failed log had thrown "A" away. It comes first because
    // records keep the order in which they were made.
    ASSERT_EQ(sent[1]["events"].size(), 2u) << sent[1].dump();
    EXPECT_EQ(sent[1]["events"][0]["str_params"], json::array({"A"}));
    EXPECT_EQ(sent[1]["events"][1]["str_params"], json::array({"B"}));
}

// HTTP libraries, libcurl among them, may resend a request by themselves when a reused connection
// closes before any reply. Such a resend would reach the server as a third request.
TEST_F(HostileServerTest, ACallIsSentOnceEvenWhenAKeptAliveConnectionIsDroppedUnanswered) {
    // The first answer offers to keep the connection; the next request is read and dropped.
    hostile.script(Behaviour::answer(R"({"jsonrpc":"2.0","id":$ID,"result":1})", true));
    hostile.script(Behaviour::drop());
    auto first = callOnce("Ads.onClickAd");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isError());
    auto second = callOnce("Ads.onClickAd");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->message(), "Connection error");

    auto requests = hostile.requests();
    ASSERT_EQ(requests.size(), 2u) << "a failed call is never sent again";
    // A resent request would repeat its id and collapse in the set, so two distinct ids show that
    // the two requests are the two calls.
    std::set<std::string> ids;
    for (const auto& r : requests)
        ids.insert(json::parse(r.body).value("id", ""));
    EXPECT_EQ(ids.size(), 2u);
}

} // namespace
} // namespace kivora::mobile::test
