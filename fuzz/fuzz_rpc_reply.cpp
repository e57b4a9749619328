// A reply of the maker's server, through the remote-call client into the statistics, the ads list
// and the reward service (every call of one input gets the same reply; ids start at "1").
#include "NetworkFuzz.h"

#include "kivora/mobile/FGAppNetwork/AppInfo.h"
#include "kivora/mobile/FGAppNetwork/AppsImpl.h"
#include "kivora/mobile/FGAppNetwork/AppsInstance.h"
#include "kivora/mobile/FGAppNetwork/FGAdTypes.h"
#include "kivora/mobile/FGAppNetwork/FGApps.h"
#include "kivora/mobile/FGAppNetwork/FGIncentives.h"
#include "kivora/mobile/FGAppNetwork/FGStats.h"
#include "kivora/mobile/FGAppNetwork/events/FGAppListEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshPrivateDir();
    fuzz::startNetwork(fuzz::bytesOf(data, size));
    using namespace kivora::mobile;
    std::vector<std::shared_ptr<IAppInfo>> shown;
    auto listener = AppsInstance::get().on<FGAppListEvent>(FGAppListEvent::FGAPP_LIST_EVENT,
                                                           [&](FGAppListEvent& e) { shown = e.apps; });
    FGApps::getAds(FGAdTypes::TopPage, 6, 954, 79);
    FGIncentives::getIncentivesStatus();
    FGIncentives::getIncentivesReward("player", "pass");
    FGStats::action("fuzz");
    fuzz::turns(4);
    // The ads that came report their display and a click.
    for (const auto& app : shown)
        if (auto ad = std::dynamic_pointer_cast<AppInfo>(app)) {
            AppsInstance::get().onDisplayAd(*ad);
            AppsInstance::get().onClickAd(*ad);
        }
    FGApps::getAds(FGAdTypes::FullPage, 1);
    fuzz::turns(4);
    platform::Clock::current().advance(1000);
    listener.reset();
    shown.clear();
    fuzz::stopNetwork();
    return 0;
}
