/*
 * Shows one message box over the level strip and closes on a click. The constructor builds the box
 * and its listeners, the base's postConstruct() supplies the button sheet, and this class's own
 * then scales the box.
 */
#include "kivora/lumenfind/popups/PrevLevelPopup.h"

#include "kivora/lumenfind/popups/NoticeParts.h"
#include "kivora/lumenfind/popups/PlateBox.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/MouseEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

PrevLevelPopup::PrevLevelPopup() : m_closebtn(notice::makeButton("close")) {
    addElement(notice::makeBox(MESSAGE, {}, m_closebtn));
    // The button is made before a sheet exists; TwinScenePopup::postConstruct() sets one, and this
    // event passes it on.
    m_listeners +=
        addEventListener(SHEET_DATA_CHANGE, [this](platform::Event&) { m_closebtn->setData(sheetData()); });
    m_listeners +=
        m_closebtn->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { onClose(); });
    // A tap anywhere on the notice, the close button's included, closes it; close() runs once.
    m_listeners += addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { onClose(); });
}

PrevLevelPopup::~PrevLevelPopup() = default;

void PrevLevelPopup::inject(platform::BeanContext& context) {
    TwinScenePopup::inject(context);
    scaler = context.get<IScaler>();
}

void PrevLevelPopup::postConstruct() {
    TwinScenePopup::postConstruct();
    // The first element is the box added in the constructor; without a scaler it keeps its own
    // size.
    if (scaler && !elements().empty()) elements().front()->setScale(float(scaler->ratioMin()));
}

void PrevLevelPopup::onClose() {
    close();
}

} // namespace kivora::lumenfind
