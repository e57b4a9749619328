/*
 * Builds a notice with a message and two buttons in a row, and turns their taps into actions. The
 * more-games button sends a request event and then closes the notice; the other button just closes
 * it. A tap outside the box is also set to close it.
 */
#include "kivora/lumenfind/popups/ComingSoonPopup.h"

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/popups/NoticeParts.h"
#include "kivora/lumenfind/popups/PlateBox.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/Group.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/PopupManager.h"

namespace kivora::lumenfind {

ComingSoonPopup::ComingSoonPopup()
    : m_moreGames(notice::makeButton("more_games")), m_close(notice::makeButton("close")) {
    // The buttons stand on the box, under its words.
    auto buttons = std::make_shared<platform::Group>();
    auto row = std::make_shared<platform::HorizontalLayout>();
    row->setGap(30);
    row->setVerticalAlign(platform::VerticalAlign::Middle);
    buttons->setLayout(row);
    buttons->addChild(m_moreGames);
    buttons->addChild(m_close);
    addElement(notice::makeBox(MESSAGE, {buttons}));
    setOutsideClickClose(true);
    // The buttons draw from the popup's sprite sheet, so they are handed the new data whenever it
    // changes.
    m_listeners += addEventListener(SHEET_DATA_CHANGE, [this](platform::Event&) {
        m_moreGames->setData(sheetData());
        m_close->setData(sheetData());
    });
    m_listeners += m_moreGames->addEventListener(platform::MouseEvent::CLICK,
                                                 [this](platform::Event&) { onMoreGames(); });
    m_listeners +=
        m_close->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { onClose(); });
}

ComingSoonPopup::~ComingSoonPopup() = default;

void ComingSoonPopup::onMoreGames() {
    // A tap that arrives after the notice has closed must not ask for the popup again.
    if (closed()) return;
    ActionData data;
    // The parent is looked up while the notice is still on its layer; close() therefore comes
    // last, after the event has been sent.
    if (auto layer = popupLayer()) data.parent = layer->parentOf(this);
    ActionEvent event(ActionEvent::GET_MORE_GAMES, data);
    dispatch(event);
    close();
}

void ComingSoonPopup::onClose() {
    close();
}

} // namespace kivora::lumenfind
