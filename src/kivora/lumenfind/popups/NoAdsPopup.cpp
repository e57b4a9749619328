/*
 * Builds a notice from one picture with a close button over it, naming the button's frames at
 * construction and giving it their sheet only in postConstruct.
 */
#include "kivora/lumenfind/popups/NoAdsPopup.h"

#include "kivora/lumenfind/popups/PlateBox.h"
#include "kivora/lumenfind/resources/PopupAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

namespace {
// The notice picture's size.
constexpr float NOTICE_WIDTH = 520;
} // namespace

NoAdsPopup::NoAdsPopup() : m_closebtn(std::make_shared<kivora::mobile::SpriteSheetButton>()) {
    auto panel = std::make_shared<platform::Group>();
    if (auto notice = PopupAssets::NO_ADS.instantiateBitmap()) panel->addChild(notice);
    m_closebtn->setName(CLOSEBTN);
    m_closebtn->setStyle("frameUp", std::string("close_up"));
    m_closebtn->setStyle("frameDown", std::string("close_down"));
    // 520 - 64 - 16 puts the left edge at x = 440, so a 64-wide button ends at 504, 16 short of
    // the picture's right edge.
    m_closebtn->setPosition(NOTICE_WIDTH - PlateBox::CLOSE_SIZE - PlateBox::CORNER_INSET,
                            PlateBox::CORNER_INSET);
    panel->addChild(m_closebtn);
    addElement(panel);
    m_buttonListeners +=
        m_closebtn->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { close(); });
}

NoAdsPopup::~NoAdsPopup() = default;

void NoAdsPopup::postConstruct() {
    TwinScenePopup::postConstruct();
    // The base runs first; the sheet is asked for only after its set-up.
    m_closebtn->setData(sheetData());
}

} // namespace kivora::lumenfind
