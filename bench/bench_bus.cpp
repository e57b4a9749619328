// Cost of one event sent on the bus to 20 handlers, and of a dispatch whose handlers come and go.
#include "platform/inject/Bus.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int HANDLERS = 20;

class CountEvent : public platform::Event {
public:
    CountEvent() : platform::Event("count") {}
    int hits = 0;
};

void BM_BusDispatch20Handlers(benchmark::State& state) {
    platform::Bus bus;
    std::vector<platform::Connection> handlers;
    for (int i = 0; i < HANDLERS; ++i)
        handlers.push_back(bus.handle<CountEvent>(
            "count", [](CountEvent& e) { ++e.hits; }, i % 3));
    CountEvent event;
    for (auto _ : state) {
        bus.dispatch(event);
        benchmark::DoNotOptimize(event.hits);
    }
    state.SetItemsProcessed(state.iterations() * HANDLERS);
}
BENCHMARK(BM_BusDispatch20Handlers);

void BM_BusDispatch20HandlersOtherTypesRegistered(benchmark::State& state) {
    // The bus of the game carries many types; only one type's handlers run.
    platform::Bus bus;
    std::vector<platform::Connection> handlers;
    for (int t = 0; t < 40; ++t)
        handlers.push_back(bus.addHandler("type_" + std::to_string(t), [](platform::Event&) {}));
    for (int i = 0; i < HANDLERS; ++i)
        handlers.push_back(bus.handle<CountEvent>("count", [](CountEvent& e) { ++e.hits; }));
    CountEvent event;
    for (auto _ : state) {
        bus.dispatch(event);
        benchmark::DoNotOptimize(event.hits);
    }
    state.SetItemsProcessed(state.iterations() * HANDLERS);
}
BENCHMARK(BM_BusDispatch20HandlersOtherTypesRegistered);

void BM_BusSubscribeDispatchUnsubscribe(benchmark::State& state) {
    // A screen that registers its handlers, takes one event and leaves.
    platform::Bus bus;
    CountEvent event;
    for (auto _ : state) {
        std::vector<platform::Connection> handlers;
        handlers.reserve(HANDLERS);
        for (int i = 0; i < HANDLERS; ++i)
            handlers.push_back(bus.handle<CountEvent>(
                "count", [](CountEvent& e) { ++e.hits; }, i));
        bus.dispatch(event);
        benchmark::DoNotOptimize(event.hits);
    }
}
BENCHMARK(BM_BusSubscribeDispatchUnsubscribe);

} // namespace

BENCHMARK_MAIN();
