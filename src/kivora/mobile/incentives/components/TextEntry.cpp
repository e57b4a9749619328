/*
 * Edits a line of UTF-8 text from keyboard events and shows it, or a row of stars for a password,
 * in a label. A tap takes the stage's focus; typed text and Backspace then build a new string,
 * pass it to setText and send CHANGE. Calling setText directly updates the label without sending
 * CHANGE.
 */
#include "kivora/mobile/incentives/components/TextEntry.h"

#include "platform/display/KeyboardEvent.h"
#include "platform/display/Label.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"

#include <SDL.h>

namespace kivora::mobile {

TextEntry::TextEntry(bool displayAsPassword)
    : m_password(displayAsPassword), m_label(std::make_shared<platform::Label>()) {
    m_label->setFontSize(24);
    m_label->setColor(0x202020);
    m_label->setPosition(8, 8);
    addChild(m_label);
    // The label ignores the mouse, so that a tap on the text counts as a tap on the entry.
    m_label->setMouseEnabled(false);
    // A tap gives the entry the keyboard; typed text and Backspace then edit it.
    m_listeners += addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) {
        // shared_from_this needs an owning shared_ptr, which doesn't exist during construction;
        // here it is called only when a tap arrives.
        if (auto s = stage()) s->setFocus(shared_from_this());
    });
    m_listeners += on<platform::TextEvent>(platform::TextEvent::TEXT_INPUT, [this](platform::TextEvent& e) {
        // Input that would pass the limit is refused whole, not cut: 250 bytes held plus 7 typed
        // is 257, so nothing changes and no CHANGE is sent.
        if (m_text.size() + e.text.size() > MAX_LENGTH) return;
        setText(m_text + e.text);
        notifyChange();
    });
    m_listeners +=
        on<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, [this](platform::KeyboardEvent& e) {
            if (e.keyCode != SDLK_BACKSPACE || m_text.empty()) return;
            // Remove the last UTF-8 character, not just its last byte.
            std::size_t end = m_text.size() - 1;
            // Continuation bytes have the form 10xxxxxx. For "a" followed by the bytes C3 A9, the
            // loop steps back from A9 to C3, and the text is cut to "a".
            while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
                --end;
            setText(m_text.substr(0, end));
            notifyChange();
        });
}

void TextEntry::notifyChange() {
    platform::Event change(CHANGE);
    dispatchEvent(change);
}

TextEntry::~TextEntry() = default;

void TextEntry::setText(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    // The password itself never reaches the display.
    std::size_t characters = 0;
    // Counts only bytes that start a character, so a two-byte letter gives one star, not two.
    for (unsigned char c : m_text)
        if ((c & 0xC0) != 0x80) ++characters;
    m_label->setText(m_password ? std::string(characters, '*') : m_text);
    invalidateDisplayList();
}

const std::string& TextEntry::shownText() const {
    return m_label->text();
}

void TextEntry::measure() {
    setMeasuredSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

void TextEntry::updateDisplayList(float width, float height) {
    // Drops the previous background first, as fillRect adds to what is already drawn.
    graphics().clear();
    graphics().fillRect(0, 0, width, height, 0xFFFFFF);
}

} // namespace kivora::mobile
