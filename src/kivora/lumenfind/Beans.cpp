#include "kivora/lumenfind/Beans.h"

#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/beans/PlayerProgress.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/handler/ActionsHandler.h"
#include "kivora/lumenfind/handler/RateAppController.h"
#include "kivora/lumenfind/handler/ViewHandler.h"
#include "kivora/lumenfind/level/LevelList.h"
#include "kivora/lumenfind/sound/SoundPlayer.h"
#include "kivora/lumenfind/utils/RateStore.h"
#include "kivora/lumenfind/utils/Scaler.h"

namespace kivora::lumenfind {

std::vector<platform::BeanContext::Definition> Beans::definitions() {
    return {
        {"viewHandler", [] { return std::make_shared<ViewHandler>(); }},
        {"scaler", [] { return std::make_shared<Scaler>(); }},
        {"gameData", [] { return std::make_shared<GameData>(); }},
        {"powerupData", [] { return std::make_shared<PowerupData>(); }},
        {PlayerProgress::BEAN_ID, [] { return std::make_shared<PlayerProgress>(); }},
        {"levelList", [] { return std::make_shared<LevelList>(); }},
        {"actionsHandler", [] { return std::make_shared<ActionsHandler>(); }},
        {"soundPlayer", [] { return std::make_shared<SoundPlayer>(); }},
        {"rateApp", [] { return std::make_shared<RateAppController>(); }},
        {RateStore::BEAN_ID, [] { return std::make_shared<RateStore>(); }},
    };
}

} // namespace kivora::lumenfind
