/*
 * Offers a video in exchange for power-ups. The constructor picks the text picture from the global
 * power-up id and adds a button that calls watchVideo; videoFinished then raises the counts,
 * announces the change and closes the popup. The id is read once, so it has to be set before the
 * popup is constructed.
 */
#include "kivora/lumenfind/popups/PayOrWatchPopup.h"

#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/PopupAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

namespace {
// Returns a reference to the asset, not a copy; an id that matches none of the three gets the
// general text.
const mobile::EmbeddedAsset& textFor(const std::string& powerupId) {
    if (powerupId == PowerupInfo::FREEZE_TIME) return PopupAssets::TXT_FREEZE;
    if (powerupId == PowerupInfo::INSTANT_HINT) return PopupAssets::TXT_REVEAL;
    if (powerupId == PowerupInfo::OBJECT_LOCATOR) return PopupAssets::TXT_LOCATE;
    // The level opened the offer: the general text.
    return PopupAssets::TXT_GENERAL;
}
} // namespace

PayOrWatchPopup::PayOrWatchPopup() : m_infoTxt(std::make_shared<platform::Bitmap>()) {
    const auto& text = textFor(LMFGlobals::clickedPowerupId);
    m_infoTxtKey = text.key();
    m_infoTxt->setName(INFO_TXT);
    m_infoTxt->setBundleSource(text.bundle(), text.key());
    m_infoTxt->setPosition(40, 70);
    panel()->addChild(m_infoTxt);

    m_vunglePower = addSheetButton("watch_video", PANEL_WIDTH / 2 - 100, 220);
    m_vunglePower->setName(VUNGLE_POWER);
    m_buttonListeners += m_vunglePower->addEventListener(platform::MouseEvent::CLICK,
                                                         [this](platform::Event&) { watchVideo(); });
}

PayOrWatchPopup::~PayOrWatchPopup() = default;

void PayOrWatchPopup::inject(platform::BeanContext& context) {
    VideoRewardPopup::inject(context);
    powerupData = context.get<PowerupData>();
}

void PayOrWatchPopup::videoFinished() {
    // One of each, whichever power-up was wanted; each count is stored as it changes.
    if (powerupData) {
        // Counts of 0, 2 and 5 become 1, 3 and 6. They rise before the event goes out, so a
        // listener that reads them finds the new values. Without a PowerupData the event, the flag
        // and the close still follow.
        powerupData->setFreezeAmount(powerupData->freezeAmount() + 1);
        powerupData->setInstaHintAmount(powerupData->instaHintAmount() + 1);
        powerupData->setObjectLocatorAmount(powerupData->objectLocatorAmount() + 1);
    }
    LevelEvent update(LevelEvent::POWER_UPDATE);
    dispatch(update);
    LMFGlobals::adsVungle = true;
    close();
}

} // namespace kivora::lumenfind
