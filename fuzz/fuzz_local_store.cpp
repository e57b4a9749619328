// The local store file ("lmfLocal") as the game state reads it.
#include "FuzzSupport.h"

#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "platform/inject/BeanContext.h"
#include "platform/store/LocalStore.h"

namespace lf = kivora::lumenfind;

// Reads the input twice: first through the game and power-up beans, then directly as a store that
// is flushed back to disk. Open stores are closed after the file is written, so that the beans
// start from the new content.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzz::freshPrivateDir();
    fuzz::writeFile(dir / (std::string(lf::GlobalConstants::SO_LOCAL) + ".json"), fuzz::bytesOf(data, size));
    platform::LocalStore::closeAll();
    {
        // The scope ends the context and its beans before the store is opened directly.
        auto context = std::make_shared<platform::BeanContext>();
        context->build({
            {"gameData", [] { return std::make_shared<lf::GameData>(); }},
            {"powerupData", [] { return std::make_shared<lf::PowerupData>(); }},
        });
        auto game = context->get<lf::GameData>();
        (void)game->fx();
        (void)game->music();
        auto powerups = context->get<lf::PowerupData>();
        (void)powerups->freezeAmount();
        context->tearDownAll();
    }
    auto store = platform::LocalStore::open(lf::GlobalConstants::SO_LOCAL);
    // The data pointer may be null, so it is tested before use.
    if (auto* all = store->data()) (void)all->size();
    (void)store->flush();
    platform::LocalStore::closeAll();
    return 0;
}
