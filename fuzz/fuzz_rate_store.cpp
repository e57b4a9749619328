// The rating store file, read by the rating prompt's due decision at start-up.
#include "FuzzSupport.h"

#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/handler/RateAppController.h"
#include "kivora/lumenfind/utils/RateStore.h"
#include "platform/inject/BeanContext.h"
#include "platform/store/LocalStore.h"

namespace lf = kivora::lumenfind;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzz::freshPrivateDir();
    // The input must be on disk under the store's own file name before the beans are built, so
    // that the store reads it and not an empty folder.
    fuzz::writeFile(dir / (std::string(lf::RateStore::STORE_NAME) + ".json"), fuzz::bytesOf(data, size));
    platform::LocalStore::closeAll();
    auto context = std::make_shared<platform::BeanContext>();
    context->build({
        {"gameData", [] { return std::make_shared<lf::GameData>(); }},
        {"rateApp", [] { return std::make_shared<lf::RateAppController>(); }},
        {lf::RateStore::BEAN_ID, [] { return std::make_shared<lf::RateStore>(); }},
    });
    auto rate = context->get<lf::RateAppController>();
    // The prompt hears of the game view twice, with no view object behind the announcement, before
    // it is asked whether to show.
    for (int i = 0; i < 2; ++i)
        context->notifyViewAdded(nullptr, "GameView");
    (void)rate->showRateAppPopup();
    // The beans go first, while the store they use is still open; closing it afterwards leaves
    // nothing open for the next input.
    context->tearDownAll();
    platform::LocalStore::closeAll();
    return 0;
}
