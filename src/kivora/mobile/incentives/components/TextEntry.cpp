#include "kivora/mobile/incentives/components/TextEntry.h"

#include "platform/display/Label.h"

namespace kivora::mobile {

TextEntry::TextEntry(bool displayAsPassword)
    : m_password(displayAsPassword), m_label(std::make_shared<platform::Label>()) {
    m_label->setFontSize(24);
    m_label->setColor(0x202020);
    m_label->setPosition(8, 8);
    addChild(m_label);
}

TextEntry::~TextEntry() = default;

void TextEntry::setText(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    // The password itself never reaches the display.
    m_label->setText(m_password ? std::string(m_text.size(), '*') : m_text);
    invalidateDisplayList();
}

const std::string& TextEntry::shownText() const {
    return m_label->text();
}

void TextEntry::measure() {
    setMeasuredSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

void TextEntry::updateDisplayList(float width, float height) {
    graphics().clear();
    graphics().fillRect(0, 0, width, height, 0xFFFFFF);
}

} // namespace kivora::mobile
