/*
 * Passes each drawable picture on to the target's prepareTexture and keeps a clip stack of its
 * own, so the target's own clip is never touched.
 */
#include "platform/render/PreparingRenderer.h"

namespace platform {

void PreparingRenderer::drawTexture(const Texture& texture, const Rect& src, const Rect& dst,
                                    const Matrix& transform, float alpha, bool smoothing) {
    if (alpha <= 0 || dst.isEmpty() || src.isEmpty()) return;
    m_target.prepareTexture(texture, src, dst, transform, smoothing);
}

void PreparingRenderer::pushClip(const Rect& outputRect) {
    // Stored already intersected, so the top alone is the clip in force.
    m_clips.push_back(m_clips.empty() ? outputRect : m_clips.back().intersected(outputRect));
}

void PreparingRenderer::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
}

Rect PreparingRenderer::clipBounds() const {
    if (!m_clips.empty()) return m_clips.back();
    return {0, 0, float(outputWidth()), float(outputHeight())};
}

} // namespace platform
