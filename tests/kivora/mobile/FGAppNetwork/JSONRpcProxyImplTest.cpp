// The client against transport results that no loopback server can produce on demand.
#include "UnitTestFixture.h"

#include "kivora/mobile/FGAppNetwork/JSONRpcErrorResult.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "kivora/mobile/FGAppNetwork/events/JSONRpcEvent.h"

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;

struct TransportCase {
    const char* name;
    long status;
    bool timedOut;
    const char* error;
};

class JSONRpcProxyImplTest : public NetworkUnitTest {};

// Whatever body came with it, a transfer that did not end whole is a connection error: its body is
// never read as a reply.
TEST_F(JSONRpcProxyImplTest, ATransferThatDidNotEndWholeIsAConnectionErrorWhateverItsBody) {
    const TransportCase cases[] = {
        {"no status and no error text", 0, false, ""},
        {"timed out after the status", 200, true, ""},
        {"an error text after the status", 200, false, "transfer closed early"},
    };
    auto& proxy = FGNetworkContext::current().proxy();
    proxy.setServerURL("http://maker.test/MobileNetwork/JsonRpcServlet");
    std::vector<std::pair<std::string, std::shared_ptr<const IJSONRpcResult>>> results;
    auto listener = proxy.on<JSONRpcEvent>(JSONRpcEvent::JSONRPC_RESULT, [&](JSONRpcEvent& e) {
        results.push_back({e.id, e.result});
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        auto id = proxy.call("Test.echo", json::array({1}));
        ASSERT_TRUE(id && http->last());
        platform::HttpResponse response;
        response.status = c.status;
        response.timedOut = c.timedOut;
        response.error = c.error;
        response.body = json{{"jsonrpc", "2.0"}, {"id", *id}, {"result", 7}}.dump();
        http->respond(http->last()->id, response);
        http->pump();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].first, *id);
        EXPECT_EQ(results[0].second->code(), JSONRpcErrorResult::JERR_INTERNAL);
        EXPECT_EQ(results[0].second->message(), "Connection error");
        EXPECT_EQ(proxy.pendingCount(), 0u);
    }
}

} // namespace
} // namespace kivora::mobile::test
