/*
 * Shows one frame picked by name. Changing the name marks the view dirty, the commit resolves it
 * to a frame, and measuring and drawing then work from that held frame alone. A name that resolves
 * to nothing measures zero and draws nothing.
 */
#include "kivora/mobile/components/spriteSheet/SpriteSheet.h"

#include "kivora/mobile/components/spriteSheet/SpriteSheetFrameError.h"

namespace kivora::mobile {

void SpriteSheet::setFrame(const std::string& name) {
    if (name == m_frame) return;
    m_frame = name;
    m_spriteSheetDirty = true;
    markRatioChanged();
    platform::Event e(FRAME_CHANGE);
    dispatchEvent(e);
}

void SpriteSheet::commitProperties() {
    BaseSpriteSheet::commitProperties();
    if (!m_spriteSheetDirty) return;
    // Dropped before the lookup, so that the early return and the throw below leave no stale frame
    // to measure or draw.
    m_frameData = nullptr;
    if (!data() || m_frame.empty()) return;
    m_frameData = data()->frameByName(m_frame);
    // Raised once per sheet and name; the view keeps no frame either way.
    if (!m_frameData && data()->firstReportOfMissingFrame(m_frame)) throw SpriteSheetFrameError(m_frame);
}

void SpriteSheet::measure() {
    if (!m_frameData) {
        setMeasuredSize(0, 0);
        return;
    }
    if (m_spriteSheetDirty || m_ratioChanged)
        setMeasuredSize(m_frameData->frame.width * scaleX(), m_frameData->frame.height * scaleY());
}

void SpriteSheet::updateSpriteSheet() {
    if (m_frameData && data() && data()->bitmapData())
        drawFrame(*m_frameData);
    else
        clearDrawing();
}

} // namespace kivora::mobile
