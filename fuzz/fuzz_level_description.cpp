// Level descriptions (the level XML files), with a progress entry stored for each level.
#include "FuzzSupport.h"

#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/level/LevelList.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/hiddenObject/HiddenObject.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/inject/BeanContext.h"
#include "platform/store/LocalStore.h"

#include <cmath>
#include <cstdlib>

namespace lf = kivora::lumenfind;

namespace {

// What the catalogue lets through can be played: a clock that runs and objects that can be tapped.
bool playable(const lf::ILevelData& record) {
    if (record.timeTotal() <= 0) return false;
    const auto inReach = [](double v) { return std::isfinite(v) && std::abs(v) <= 16777216; };
    for (const auto& object : record.objects()) {
        const auto& r = object->rect();
        if (!inReach(r.x) || !inReach(r.y) || !inReach(r.width) || !inReach(r.height) || r.width < 0 ||
            r.height < 0)
            return false;
        // NaN passes for the preview coordinates while an infinite or far-off value fails; the
        // object's own rectangle above gets no such exception.
        if (auto hidden = std::dynamic_pointer_cast<lf::HiddenObject>(object))
            for (double v : {hidden->previewX(), hidden->previewY()})
                if (!std::isnan(v) && !inReach(v)) return false;
    }
    return true;
}

} // namespace

// Each input runs a full life cycle: an empty private folder, stores closed, the globals and the
// catalogue reset, then a catalogue built from the input. The resets come first because this state
// outlives a call, and an input must give the same result whatever ran before it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::freshPrivateDir();
    platform::LocalStore::closeAll();
    lf::LMFGlobals::reset();
    lf::LevelList::reset();
    const std::string text = fuzz::bytesOf(data, size);
    auto list = std::make_shared<lf::LevelList>();
    // Every requested path gets the same input text. The lambda holds it by reference, so the list
    // must not load anything after this function returns.
    list->setSource({[&text](const std::string&) -> std::optional<std::string> { return text; },
                     [](const std::string& key) -> std::optional<int> {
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
    // Ids 1 to 3 cover the two levels and one promo level answered above. A description that
    // yields no record is fine; only a record that is returned but not playable aborts, which the
    // fuzzer reports as a crash.
    for (int mode = 0; mode < list->totalModes(); ++mode)
        for (int id = 1; id <= 3; ++id)
            if (auto record = list->getLevelData(id, mode); record && !playable(*record)) std::abort();
    context->tearDownAll();
    lf::LevelList::reset();
    return 0;
}
