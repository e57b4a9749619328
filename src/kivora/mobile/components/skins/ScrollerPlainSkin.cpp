/*
 * Holds one viewport as both child and skin part, takes its preferred size as the skin's own and
 * stretches it over the full area. During a capture a black rectangle is drawn in the skin's
 * graphics, until the capture ends.
 */
#include "kivora/mobile/components/skins/ScrollerPlainSkin.h"

namespace kivora::mobile {

void ScrollerPlainSkin::setViewport(std::shared_ptr<platform::UIComponent> viewport) {
    if (viewport == m_viewport) return;
    // The old viewport leaves before the member is overwritten, while it can still be reached.
    if (m_viewport) removeChild(m_viewport);
    m_viewport = std::move(viewport);
    if (m_viewport) addChild(m_viewport);
    setPart("viewport", m_viewport);
    invalidateSize();
    invalidateDisplayList();
}

void ScrollerPlainSkin::beginHighlightBitmapCapture() {
    m_capturing = true;
    invalidateDisplayList();
    // Painted at once so the capture need not wait for a layout; m_capturing makes any layout in
    // between paint it again.
    graphics().clear();
    graphics().fillRect(0, 0, width(), height(), 0x000000, 1);
}

void ScrollerPlainSkin::endHighlightBitmapCapture() {
    m_capturing = false;
    graphics().clear();
}

void ScrollerPlainSkin::measure() {
    if (!m_viewport) {
        setMeasuredSize(0, 0);
        return;
    }
    setMeasuredSize(m_viewport->preferredWidth(), m_viewport->preferredHeight());
}

void ScrollerPlainSkin::updateDisplayList(float width, float height) {
    if (m_viewport) {
        m_viewport->setPosition(0, 0);
        m_viewport->setActualSize(width, height);
    }
    graphics().clear();
    if (m_capturing) graphics().fillRect(0, 0, width, height, 0x000000, 1);
}

} // namespace kivora::mobile
