/*
 * Draws a dark background with the title centred on it, and lays both out again whenever the
 * display list is updated.
 */
#include "kivora/lumenfind/views/base/PlaceholderView.h"

#include "platform/display/Label.h"

namespace kivora::lumenfind {

PlaceholderView::PlaceholderView(std::string title) : m_titleText(std::move(title)) {}

void PlaceholderView::createChildren() {
    View::createChildren();
    m_title = std::make_shared<platform::Label>(m_titleText);
    m_title->setFontSize(72);
    m_title->setColor(0xF0D678);
    addChild(m_title);
}

void PlaceholderView::updateDisplayList(float width, float height) {
    View::updateDisplayList(width, height);
    // Clearing first keeps fills of earlier sizes from piling up.
    graphics().clear();
    graphics().fillRect(0, 0, width, height, 0x121628);
    // A label 300 wide on a 1000 wide screen starts at x 350.
    if (m_title) m_title->setPosition((width - m_title->width()) / 2, (height - m_title->height()) / 2);
}

} // namespace kivora::lumenfind
