/*
 * Remembers one drawing from the held sheet, as a source and a target rectangle that draw() hands
 * to the renderer. Setters only raise flags and invalidate; later commitProperties() reads the
 * largest sizes and updateDisplayList() runs updateSpriteSheet(), where a subclass calls
 * drawFrame() or clearDrawing(). m_spriteSheetDirty has to last through all these passes, so it is
 * lowered at the end of the display update. The texture is held weakly, so the drawing ends when
 * its last owner lets it go.
 */
#include "kivora/mobile/components/spriteSheet/BaseSpriteSheet.h"

#include "kivora/mobile/components/spriteSheet/AtlasParser.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kivora::mobile {

namespace {
// An atlas number read as a number and cut to a whole one; anything else counts as 0.
unsigned readSize(const char* text) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // Unlike AtlasParser::readInt(), the whole text must be a number: "12.9" gives 12, but "12px"
    // gives 0.
    if (end == text || !std::isfinite(v) || v <= 0) return 0;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    if (*end != '\0') return 0;
    // The limit is tested first because converting a double beyond the range of unsigned is
    // undefined.
    return v >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(v);
}
} // namespace

BaseSpriteSheet::BaseSpriteSheet() = default;
BaseSpriteSheet::~BaseSpriteSheet() = default;

void BaseSpriteSheet::setData(std::shared_ptr<SpriteSheetData> data) {
    if (data == m_data) return;
    // This frees the bitmap inside the sheet itself, so any other view holding the same sheet
    // loses it too; a sheet meant for several views must not be disposable.
    if (m_data && m_data->disposableData()) m_data->dispose();
    m_data = std::move(data);
    m_spriteSheetDirty = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
    // Sent last, so that listeners find the new sheet in place and the passes already requested.
    platform::Event e(DATA_CHANGE);
    dispatchEvent(e);
}

void BaseSpriteSheet::dispose() {
    if (m_data && m_data->disposableData()) m_data->dispose();
}

void BaseSpriteSheet::setScaleX(float s) {
    if (s == m_sheetScaleX) return;
    m_sheetScaleX = s;
    markRatioChanged();
}

void BaseSpriteSheet::setScaleY(float s) {
    if (s == m_sheetScaleY) return;
    m_sheetScaleY = s;
    markRatioChanged();
}

void BaseSpriteSheet::markRatioChanged() {
    // The flag stays up until the next display update, so setScale(2, 3) requests the passes once
    // and not twice.
    if (m_ratioChanged) return;
    m_ratioChanged = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void BaseSpriteSheet::commitProperties() {
    UIComponent::commitProperties();
    if (m_spriteSheetDirty && m_data && m_data->atlas()) {
        m_maxSymbolWidth = m_maxSymbolHeight = 0;
        for (const pugi::xml_node& node : m_data->layoutChildren()) {
            m_maxSymbolWidth = std::max(m_maxSymbolWidth, readSize(node.attribute("width").value()));
            m_maxSymbolHeight = std::max(m_maxSymbolHeight, readSize(node.attribute("height").value()));
        }
    }
}

void BaseSpriteSheet::updateDisplayList(float width, float height) {
    UIComponent::updateDisplayList(width, height);
    // A scale change becomes a dirty sheet only at this point: commitProperties() has no need to
    // read the atlas again for it, yet updateSpriteSheet() must redraw.
    if (m_ratioChanged) {
        m_ratioChanged = false;
        m_spriteSheetDirty = true;
    }
    updateSpriteSheet();
    m_spriteSheetDirty = false;
}

void BaseSpriteSheet::onStageChanged(bool onStage) {
    UIComponent::onStageChanged(onStage);
    // dispose() is virtual, so a subclass also does its own clean-up on removal. The view keeps
    // its pointer to the sheet.
    if (!onStage && m_disposeOnRemove) dispose();
}

void BaseSpriteSheet::drawFrame(const SheetFrameData& frame) {
    const float sx = m_sheetScaleX, sy = m_sheetScaleY;
    const auto& t = frame.texture;
    const auto& f = frame.frame;
    m_drawTexture = m_data ? m_data->bitmapData() : nullptr;
    // The trimmed picture lands at (-frameX, -frameY), scaled, inside the untrimmed frame box.
    m_drawSrc = {float(t.x), float(t.y), float(t.width), float(t.height)};
    // With frameX -3, a texture width of 20 and a scale of 2, the picture starts at x = 6 and is
    // 40 wide.
    m_drawDst = {-f.x * sx, -f.y * sy, t.width * sx, t.height * sy};
    graphics().clear();
    invalidateContent();
}

void BaseSpriteSheet::clearDrawing() {
    // Both tests are needed: a texture freed elsewhere has expired, but its old rectangle still
    // has to be cleared.
    if (m_drawTexture.expired() && m_drawDst.isEmpty()) return;
    m_drawTexture.reset();
    m_drawSrc = m_drawDst = {};
    graphics().clear();
    invalidateContent();
}

void BaseSpriteSheet::draw(platform::Renderer& renderer, const platform::Matrix& matrix, float alpha) {
    UIComponent::draw(renderer, matrix, alpha);
    // The lock keeps the texture alive until the renderer call returns.
    auto texture = m_drawTexture.lock();
    if (!texture || m_drawDst.isEmpty()) return;
    renderer.drawTexture(*texture, m_drawSrc, m_drawDst, matrix, alpha, true);
}

platform::Rect BaseSpriteSheet::contentBounds() const {
    platform::Rect own = UIComponent::contentBounds();
    return m_drawTexture.expired() ? own : own.united(m_drawDst);
}

bool BaseSpriteSheet::hitsContent(platform::Point local) const {
    if (!m_drawTexture.expired() && m_drawDst.contains(local)) return true;
    return UIComponent::hitsContent(local);
}

} // namespace kivora::mobile
