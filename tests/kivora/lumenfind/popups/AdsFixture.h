/*
 * Extends the popup fixture into a setting where ad offers can run and their effects can be
 * observed. SetUp first isolates the storage and the static ad and network state, then swaps the
 * base fixture's bean context for one that also holds power-up counts and the fake video service.
 * Tests press buttons, look up open popups by type and read the saved counts back, while power-up
 * events on the bus go into the shared log.
 */
#pragma once
// The popup fixture with power-up counts in a fresh private storage, a fake video-ad service, a
// fresh network library, and the bus events the offers send.

#include "kivora/lumenfind/popups/PopupFixture.h"

#include "kivora/lumenfind/ads/FullSizeAdPopup.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/popups/NoAdsPopup.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "platform/display/MouseEvent.h"
#include "platform/store/LocalStore.h"
#include "platform/system/VideoAdService.h"
#include "support/FakeScaler.h"
#include "support/FakeVideoAdService.h"
#include "support/ScopedPrivateStorage.h"

namespace kivora::lumenfind::test {

class AdsFixture : public PopupFixture {
public:
    void SetUp() override {
        // The private storage has to stand before the base set-up and the beans, so that whatever
        // opens a local store finds an empty one.
        storage = std::make_unique<platform::test::ScopedPrivateStorage>();
        PopupFixture::SetUp();
        kivora::mobile::FGNetworkContext::reset();
        FullSizeAdPopup::reset();
        video = std::make_shared<platform::test::FakeVideoAdService>();

        // A context that also holds the power-up counts.
        sounds.clear();
        // The handlers in sounds belong to the old context's bus, so they are dropped before that
        // context is replaced. The level set below is the one the base set-up made.
        RuntimeInjector::setContext(nullptr);
        context = std::make_shared<platform::BeanContext>();
        context->build({{"gameData", [] { return std::make_shared<FakeGameData>(); }},
                        {"powerupData", [] { return std::make_shared<PowerupData>(); }},
                        {"scaler", [] { return std::make_shared<FakeScaler>(); }}});
        context->registerInstance<platform::VideoAdService>(video);
        scaler = context->get<FakeScaler>();
        gameData = context->get<FakeGameData>();
        gameData->setCurrentLevel(level);
        powerups = context->get<PowerupData>();
        usePopupContext();
        // The popups the ads open, made from their rows as the application registers them.
        ScreenPopupActionTable::registerPopups();
        sounds += context->bus()->addHandler(LevelEvent::POWER_UPDATE,
                                             [this](platform::Event&) { log.push_back("bus.power_update"); });
    }
    void TearDown() override {
        // Goes from the users down to what they use: popups and beans are released first, then the
        // stores are closed, and only then does the storage under them go away.
        PopupRegistry::clear();
        PopupFixture::TearDown();
        powerups.reset();
        scaler.reset();
        FullSizeAdPopup::reset();
        kivora::mobile::FGNetworkContext::reset();
        platform::LocalStore::closeAll();
        storage.reset();
    }

    static void press(platform::DisplayObject& button) {
        platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
        // Sent straight to the button without a hit test, so this works wherever the button lies
        // and does not show that a finger could reach it.
        button.dispatchEvent(click);
    }
    template <typename T> std::vector<std::shared_ptr<T>> open() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& p : popups().popups())
            if (auto typed = std::dynamic_pointer_cast<T>(p)) out.push_back(typed);
        return out;
    }
    // The counts as the local store holds them on disk.
    nlohmann::json storedCounts() {
        // Closing the stores first makes the next open read the saved data instead of an instance
        // still in memory. The result is a copy, or JSON null when no counts were saved.
        platform::LocalStore::closeAll();
        auto store = platform::LocalStore::open(GlobalConstants::SO_LOCAL);
        const nlohmann::json* stored = store->get(PowerupData::STORE_KEY);
        return stored ? *stored : nlohmann::json();
    }

    std::unique_ptr<platform::test::ScopedPrivateStorage> storage;
    std::shared_ptr<platform::test::FakeVideoAdService> video;
    std::shared_ptr<PowerupData> powerups;
    std::shared_ptr<FakeScaler> scaler;
};

} // namespace kivora::lumenfind::test
