// The network library's costs: signing a full statistics log, and one "Stats.log" round trip to a
// server on loopback.

#include "kivora/mobile/FGAppNetwork/BaseRemoteService.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "kivora/mobile/FGAppNetwork/StatsEventFactory.h"
#include "kivora/mobile/FGAppNetwork/events/JSONRpcEvent.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/timing/Clock.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <thread>

using namespace kivora::mobile;
using json = nlohmann::json;

namespace {

// Used by both benchmarks as the signing key. The loopback server never checks the signature, so
// the value only has to be the same kind of input for each run.
const char* BENCH_SECRET = "BenchS3cretBenchS3cretBenchS3c";

// Builds a repeatable log: even records are finished levels, odd ones are clicks. The image number
// wraps at 15, so record 14 gets 15 and record 16 gets 16 % 15 + 1 = 2.
json logParams(int records) {
    json events = json::array();
    for (int i = 0; i < records; ++i) {
        json record = i % 2 ? StatsEventFactory::createActionEvent("Click More Games")
                            : StatsEventFactory::createFinishLevelEvent(
                                  "Image L = " + std::to_string(i % 15 + 1), 1200 + i, 66, false);
        record["time"] = i * 7;
        events.push_back(std::move(record));
    }
    return {{"appId", 488}, {"sid", "4711"}, {"events", std::move(events)}};
}

void BM_SignLogOf100Records(benchmark::State& state) {
    FGNetworkContext::reset();
    FGNetworkContext::current().appSecret = BENCH_SECRET;
    json params = logParams(100);
    for (auto _ : state)
        benchmark::DoNotOptimize(BaseRemoteService::getHmac(params));
    FGNetworkContext::reset();
}
BENCHMARK(BM_SignLogOf100Records);

// The argument pads the reply's result: 0 for a plain answer, or nearly the reply cap, the longest
// any one reply can hold the loop (transfer and parsing).
void BM_StatsLogRoundTripOnLoopback(benchmark::State& state) {
    const json result =
        state.range(0) == 0 ? json(true) : json(std::string(std::size_t(state.range(0)), 'x'));
    httplib::Server server;
    server.Post("/MobileNetwork/JsonRpcServlet", [&result](const httplib::Request& req,
                                                           httplib::Response& res) {
        // Parsing without exceptions turns a bad body into a non-object, which is answered with a
        // null id. A good request gets its own id back, as JSON-RPC demands for matching replies
        // to calls.
        json request = json::parse(req.body, nullptr, false);
        json id = request.is_object() ? request.value("id", json()) : json();
        res.set_content(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}.dump(), "application/json");
    });
    // Without it the reply waits for a delayed acknowledgement and the figure measures the kernel.
    server.set_tcp_nodelay(true);
    // The system picks a free port, and binding before the thread starts makes the number known
    // here.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::yield();

    platform::Clock::setCurrent(std::make_shared<platform::Clock>());
    // Kept in a local as well, since the loop has to pump the transfers itself.
    auto client = std::make_shared<platform::CurlHttpClient>();
    FGNetworkContext::reset();
    FGNetworkContext::current().setHttpClient(client);
    FGNetworkContext::current().appSecret = BENCH_SECRET;
    auto& proxy = FGNetworkContext::current().proxy();
    proxy.setServerURL("http://127.0.0.1:" + std::to_string(port) + "/MobileNetwork/JsonRpcServlet");
    int answered = 0;
    auto listener = proxy.on<JSONRpcEvent>(JSONRpcEvent::JSONRPC_RESULT, [&](JSONRpcEvent& e) {
        // An error reply leaves the count as it was, which the loop below reads as a failed call.
        if (!e.result->isError()) ++answered;
    });

    json base = logParams(10);
    for (auto _ : state) {
        // Signs a fresh copy each round; signing base itself would put the previous hmac3 into the
        // next signature's input.
        json params = base;
        params["hmac3"] = BaseRemoteService::getHmac(params);
        int before = answered;
        proxy.call("Stats.log", json::array({std::move(params)}));
        // Ends on an answer, or when nothing is pending any more, so a failed call cannot spin
        // forever.
        while (answered == before && proxy.pendingCount() > 0)
            client->pump();
        if (answered == before) state.SkipWithError("the call failed");
    }

    // The listener goes before the context that owns its proxy. Stopping the server lets the
    // thread return, and it must be joined before the server and result it refers to are
    // destroyed.
    listener.reset();
    FGNetworkContext::reset();
    server.stop();
    thread.join();
}
// The 64 bytes leave room for the JSON around the padding, which takes 36 with a one-digit id.
BENCHMARK(BM_StatsLogRoundTripOnLoopback)
    ->Arg(0)
    ->Arg(JSONRpcProxyImpl::MAX_REPLY_BYTES - 64)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
