/*
 * Turns drawing, clip and target calls into Call entries appended to one list, in the order they
 * are made. A stack of targets decides the size reported and the depth stamped on each entry, and
 * a parallel stack of clip lists gives each target its own clipping. Both stacks move together, so
 * there is one more clip list than there are targets, the first being the output's.
 */
#include "platform/render/RecordingRenderer.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

int RecordingRenderer::outputWidth() const {
    return m_targets.empty() ? m_width : m_targets.back()->width();
}
int RecordingRenderer::outputHeight() const {
    return m_targets.empty() ? m_height : m_targets.back()->height();
}

void RecordingRenderer::clear(Color color) {
    Call c;
    c.kind = Call::Kind::Clear;
    c.color = color;
    c.targetDepth = int(m_targets.size());
    m_calls.push_back(c);
}

void RecordingRenderer::drawTexture(const Texture& texture, const Rect& src, const Rect& dst,
                                    const Matrix& transform, float alpha, bool smoothing) {
    Call c;
    c.kind = Call::Kind::Texture;
    c.textureId = texture.id();
    c.src = src;
    c.dst = dst;
    c.transform = transform;
    // The box around all four mapped corners: a 10 x 20 rectangle at the origin turned by 90
    // degrees covers about x -20 to 0 and y 0 to 10.
    c.outputRect = transform.mapRect(dst);
    c.alpha = alpha;
    c.smoothing = smoothing;
    c.targetDepth = int(m_targets.size());
    m_calls.push_back(c);
}

void RecordingRenderer::fillRect(const Rect& rect, const Matrix& transform, Color color, float alpha) {
    Call c;
    c.kind = Call::Kind::FillRect;
    c.dst = rect;
    c.transform = transform;
    c.outputRect = transform.mapRect(rect);
    c.color = color;
    c.alpha = alpha;
    c.targetDepth = int(m_targets.size());
    m_calls.push_back(c);
}

void RecordingRenderer::drawLine(Point from, Point to, const Matrix& transform, float thickness, Color color,
                                 float alpha) {
    Call c;
    c.kind = Call::Kind::Line;
    // End points are kept as mapped by the transform, but the thickness below stays as given,
    // unscaled.
    c.from = transform.apply(from);
    c.to = transform.apply(to);
    c.transform = transform;
    c.thickness = thickness;
    c.color = color;
    c.alpha = alpha;
    c.targetDepth = int(m_targets.size());
    m_calls.push_back(c);
}

void RecordingRenderer::pushClip(const Rect& outputRect) {
    auto& clips = m_clips.back();
    // A clip can only narrow: 0,0 100x100 followed by 50,50 100x100 records 50,50 50x50.
    Rect r = clips.empty() ? outputRect : clips.back().intersected(outputRect);
    clips.push_back(r);
    Call c;
    c.kind = Call::Kind::PushClip;
    c.dst = r;
    c.targetDepth = int(m_targets.size());
    m_calls.push_back(c);
}

void RecordingRenderer::popClip() {
    // A pop with no clip in force changes nothing but is still recorded, so an unbalanced pop
    // shows in the list.
    if (!m_clips.back().empty()) m_clips.back().pop_back();
    Call c;
    c.kind = Call::Kind::PopClip;
    c.targetDepth = int(m_targets.size());
    m_calls.push_back(c);
}

Rect RecordingRenderer::clipBounds() const {
    const Rect output{0, 0, float(outputWidth()), float(outputHeight())};
    const auto& clips = m_clips.back();
    // Stored clips may reach past the output, so the answer is cut to the current target's size
    // here.
    return clips.empty() ? output : clips.back().intersected(output);
}

std::shared_ptr<Texture> RecordingRenderer::createRenderTarget(int width, int height) {
    return Texture::renderTarget(width, height);
}

void RecordingRenderer::pushRenderTarget(const std::shared_ptr<Texture>& target) {
    m_targets.push_back(target);
    m_clips.emplace_back();
    Call c;
    c.kind = Call::Kind::PushTarget;
    c.textureId = target ? target->id() : 0;
    // Counted after the push, so the first PushTarget has depth 1; its PopTarget, counted after
    // the pop, has depth 0.
    c.targetDepth = int(m_targets.size());
    m_calls.push_back(c);
}

void RecordingRenderer::popRenderTarget() {
    // An extra pop must leave the output's clip list in place, as the clip methods read the last
    // list unchecked.
    if (!m_targets.empty()) {
        m_targets.pop_back();
        m_clips.pop_back();
    }
    Call c;
    c.kind = Call::Kind::PopTarget;
    c.targetDepth = int(m_targets.size());
    m_calls.push_back(c);
}

SDL_Surface* RecordingRenderer::drawToPixels(int width, int height,
                                             const std::function<void(Renderer&)>& draw) {
    pushRenderTarget(Texture::renderTarget(width, height));
    draw(*this);
    popRenderTarget();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// The calls are copied out, so the result outlives a later reset.
std::vector<RecordingRenderer::Call> RecordingRenderer::callsOf(Call::Kind kind) const {
    std::vector<Call> out;
    for (const auto& c : m_calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

std::vector<RecordingRenderer::Call> RecordingRenderer::outputTextureDraws() const {
    std::vector<Call> out;
    for (const auto& c : m_calls)
        if (c.kind == Call::Kind::Texture && c.targetDepth == 0) out.push_back(c);
    return out;
}

} // namespace platform
