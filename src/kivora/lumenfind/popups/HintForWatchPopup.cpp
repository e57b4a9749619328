/*
 * Adds a picture and a watch-video button to the video reward popup. A tap starts watchVideo(),
 * and videoFinished() raises a global flag and closes the popup.
 */
#include "kivora/lumenfind/popups/HintForWatchPopup.h"

#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/PopupAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/NineSlice.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

HintForWatchPopup::HintForWatchPopup() {
    auto picture = PopupAssets::HINT_AD.instantiateBitmap();
    // One place above the plate puts the picture in front of it but behind anything that already
    // stood higher: with the plate at 0, the picture goes to 1.
    if (picture) panel()->addChildAt(picture, panel()->getChildIndex(plate().get()) + 1);
    m_vungleHint = addSheetButton("watch_video", PANEL_WIDTH / 2 - 100, 240);
    m_vungleHint->setName(VUNGLE_HINT);
    m_buttonListeners += m_vungleHint->addEventListener(platform::MouseEvent::CLICK,
                                                        [this](platform::Event&) { watchVideo(); });
}

HintForWatchPopup::~HintForWatchPopup() = default;

void HintForWatchPopup::videoFinished() {
    // The level turns the flag into a ready free hint at its next tick.
    LMFGlobals::adsVungle = true;
    close();
}

} // namespace kivora::lumenfind
