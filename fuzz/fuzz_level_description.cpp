// Level descriptions (the level XML files), with a progress entry stored for each level.
#include "FuzzSupport.h"

#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/level/LevelList.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/inject/BeanContext.h"
#include "platform/store/LocalStore.h"

namespace lf = kivora::lumenfind;

// Serves the input as the text of whichever level the list asks for, then requests levels by id
// and mode through a small bean context. Stores, globals and the list's static state are dropped
// first, so that inputs do not affect one another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshPrivateDir();
    platform::LocalStore::closeAll();
    lf::LMFGlobals::reset();
    lf::LevelList::reset();
    const std::string text = fuzz::bytesOf(data, size);
    auto list = std::make_shared<lf::LevelList>();
    // `text` is held by reference, so it is declared before the list and outlives it.
    list->setSource({[&text](const std::string&) -> std::optional<std::string> { return text; },
                     [](const std::string& key) -> std::optional<int> {
                         // Two levels and one promo level per mode make three, matching the ids 1
                         // to 3 requested below.
                         if (key == lf::LevelList::LEVELS_PER_MODE_KEY) return 2;
                         if (key == lf::LevelList::PROMO_LEVELS_PER_MODE_KEY) return 1;
                         return std::nullopt;
                     }});
    auto context = std::make_shared<platform::BeanContext>();
    context->build({
        {"gameData", [] { return std::make_shared<lf::GameData>(); }},
        {"powerupData", [] { return std::make_shared<lf::PowerupData>(); }},
        {"levelList", [list] { return list; }},
    });
    list->initialize();
    for (int mode = 0; mode < list->totalModes(); ++mode)
        for (int id = 1; id <= 3; ++id)
            (void)list->getLevelData(id, mode);
    context->tearDownAll();
    lf::LevelList::reset();
    return 0;
}
