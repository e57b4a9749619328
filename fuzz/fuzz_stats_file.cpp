// The statistics file, read at the library's start and sent back with the first init.
#include "NetworkFuzz.h"

#include "kivora/mobile/FGAppNetwork/FGStats.h"
#include "kivora/mobile/FGAppNetwork/Stats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzz::freshPrivateDir();
    fuzz::writeFile(dir / kivora::mobile::Stats::FG_STATS_FILE, fuzz::bytesOf(data, size));
    fuzz::startNetwork(R"({"jsonrpc":"2.0","id":"1","result":{"sid":"s"}})");
    kivora::mobile::FGStats::action("fuzz");
    fuzz::turns(3);
    platform::Clock::current().advance(61000);
    fuzz::turns(3);
    fuzz::stopNetwork();
    return 0;
}
