/*
 * Records the drawing that reaches the output and makes it again with plain SDL calls, so the two
 * can be timed against each other. CapturingRenderer passes each call on to the real renderer and
 * appends an Op to `ops`; a depth counter keeps drawing into render targets out of the list, and a
 * copy of each drawn texture's pixels is kept by texture id. BareReplay reads those ops and pixels
 * in its constructor, builds its own textures from them, and draw() then walks its own list. The
 * frame therefore has to be drawn through the capturing renderer before the replay is built.
 */
#pragma once
// What the benchmarks that hold the display tree against bare SDL share: a renderer that forwards to
// the SDL renderer and records the copies and fills that land on the output, the same calls replayed
// by plain SDL; the interleaved timing of the two sides is in BenchTiming.h.

#include "BenchTiming.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace bench {

// Forwards to the SDL renderer and records what lands on the output, so that a bare loop can draw
// the same copies. Each draw notes whether it meets the clip in force.
class CapturingRenderer : public platform::Renderer {
public:
    // One recorded step, its geometry already mapped by the matrix, so that the replay needs no
    // transform. Fields a kind does not use keep their defaults; inView stays true for Clear and
    // Clip, so leaving out unseen draws does not drop them.
    struct Op {
        enum class Kind { Clear, Copy, Fill, Geometry, Line, Clip } kind = Kind::Clear;
        std::uint64_t texture = 0; // Copy, Geometry (0: a plain colour)
        SDL_Rect src{};
        SDL_FRect dst{};
        platform::Color color;
        Uint8 alpha = 255;
        bool smoothing = false;
        bool clipped = false;
        SDL_Rect clip{};
        bool inView = true;               // some of it lies inside the clip and the output
        bool wholeSource = false;         // Copy: all of the picture
        std::vector<SDL_Vertex> vertices; // Geometry: a quad as two triangles
        SDL_FPoint from{}, to{};          // Line: a thin one, from end to end
    };

    // `inner` is held by reference and has to outlive this object.
    explicit CapturingRenderer(platform::SdlRenderer& inner) : m_inner(inner) {}
    // The surfaces are this object's own duplicates and go with it. A BareReplay has to be
    // constructed while the capture is alive; it does not refer to it afterwards.
    ~CapturingRenderer() override {
        for (auto& [id, s] : m_pixels)
            SDL_FreeSurface(s);
    }
    int outputWidth() const override { return m_inner.outputWidth(); }
    int outputHeight() const override { return m_inner.outputHeight(); }
    platform::Rect clipBounds() const override { return m_inner.clipBounds(); }
    void clear(platform::Color c) override {
        // A clear made inside a render target changes that target's picture, not the output, so it
        // is left out.
        if (m_depth == 0) {
            Op op;
            op.kind = Op::Kind::Clear;
            op.color = c;
            ops.push_back(op);
        }
        m_inner.clear(c);
    }
    void drawTexture(const platform::Texture& t, const platform::Rect& src, const platform::Rect& dst,
                     const platform::Matrix& m, float alpha, bool smoothing) override {
        m_inner.drawTexture(t, src, dst, m, alpha, smoothing);
        // The draw was forwarded whatever its arguments; the returns here and below affect the
        // recording alone.
        if (m_depth != 0 || alpha <= 0 || dst.isEmpty() || src.isEmpty()) return;
        // A picture from a file keeps no pixels once uploaded: the bare side decodes it again.
        if (!m_pixels.count(t.id())) {
            // Pixels are read at the first recorded draw of a texture id, and later draws of that
            // id share the copy. When they cannot be read the draw is left out of `ops`, so
            // `skipped` counts draws, not textures, and a value above 0 means the replay draws
            // less than the tree did.
            const auto pixels = t.readPixels();
            if (!pixels) {
                ++skipped;
                return;
            }
            // The map needs a surface of its own that the destructor can free, whoever else holds
            // `pixels`.
            m_pixels[t.id()] = SDL_DuplicateSurface(pixels.get());
        }
        Op op;
        op.texture = t.id();
        // Adding 0.5 before the cast rounds to the nearest step: alpha 0.5 gives 127.5 + 0.5 =
        // 128. The clamp keeps the product within a byte.
        op.alpha = Uint8(std::clamp(alpha, 0.f, 1.f) * 255.f + 0.5f);
        op.smoothing = smoothing;
        op.inView = inView(m.mapRect(dst));
        if (m.isAxisAligned()) {
            const platform::Rect out = m.mapRect(dst);
            op.kind = Op::Kind::Copy;
            // SDL takes whole source pixels but a fractional destination, so the source is rounded
            // and the destination is not.
            op.src = {int(std::lround(src.x)), int(std::lround(src.y)), int(std::lround(src.width)),
                      int(std::lround(src.height))};
            op.dst = {out.x, out.y, out.width, out.height};
            op.wholeSource =
                op.src.x == 0 && op.src.y == 0 && op.src.w == t.width() && op.src.h == t.height();
        } else {
            // SDL_RenderGeometry wants texture coordinates from 0 to 1: a source from x = 64 to
            // 128 in a texture 256 wide gives u0 = 0.25 and u1 = 0.5.
            const float tw = float(t.width()), th = float(t.height());
            const float u0 = src.x / tw, v0 = src.y / th, u1 = src.right() / tw, v1 = src.bottom() / th;
            op.kind = Op::Kind::Geometry;
            op.vertices = quad(m, dst, {255, 255, 255, op.alpha}, {u0, v0, u1, v1});
        }
        ops.push_back(op);
    }
    void fillRect(const platform::Rect& rect, const platform::Matrix& m, platform::Color color,
                  float alpha) override {
        m_inner.fillRect(rect, m, color, alpha);
        if (m_depth != 0) return;
        Op op;
        op.color = color;
        // The colour's own alpha and the draw's alpha are folded into one byte: 0.5 with color.a =
        // 128 comes to 64. The replay uses op.alpha for fills and does not look at color.a again.
        op.alpha = Uint8(std::clamp(alpha * float(color.a) / 255.f, 0.f, 1.f) * 255.f + 0.5f);
        op.inView = inView(m.mapRect(rect));
        if (m.isAxisAligned()) {
            const platform::Rect out = m.mapRect(rect);
            op.kind = Op::Kind::Fill;
            op.dst = {out.x, out.y, out.width, out.height};
        } else {
            op.kind = Op::Kind::Geometry;
            op.vertices = quad(m, rect, {color.r, color.g, color.b, op.alpha}, {0, 0, 0, 0});
        }
        ops.push_back(op);
    }
    void drawLine(platform::Point from, platform::Point to, const platform::Matrix& m, float thickness,
                  platform::Color color, float alpha) override {
        m_inner.drawLine(from, to, m, thickness, color, alpha);
        if (m_depth != 0) return;
        const platform::Point p = m.apply(from), q = m.apply(to);
        Op op;
        op.color = color;
        op.alpha = Uint8(std::clamp(alpha * float(color.a) / 255.f, 0.f, 1.f) * 255.f + 0.5f);
        // The box is widened by the thickness on each side, because a level or upright line has a
        // box of no height or width and would count as empty. A line from (10, 50) to (110, 50)
        // with thickness 2 gives {8, 48, 104, 4}.
        op.inView = inView({std::min(p.x, q.x) - thickness, std::min(p.y, q.y) - thickness,
                            std::fabs(q.x - p.x) + 2 * thickness, std::fabs(q.y - p.y) + 2 * thickness});
        // The larger of the two scales decides the drawn width: thickness 1 under scales 2 and 1
        // gives 2, which is past the limit for a thin line and becomes a quad.
        const float width = thickness * std::max(m.scaleX(), m.scaleY());
        const float dx = q.x - p.x, dy = q.y - p.y, len = std::sqrt(dx * dx + dy * dy);
        if (width <= 1.5f) {
            op.kind = Op::Kind::Line;
            op.from = {p.x, p.y};
            op.to = {q.x, q.y};
        } else if (len > 0) {
            // A thick line is a quad around the segment, as the renderer draws it.
            const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
            // (nx, ny) is the segment's normal at half the width. From (0, 0) to (10, 0) with
            // width 4 it is (0, 2), so the corners are (0, 2), (10, 2), (10, -2) and (0, -2):
            // round the outline, the order draw() indexes them in.
            const SDL_Color c{color.r, color.g, color.b, op.alpha};
            op.kind = Op::Kind::Geometry;
            op.vertices = {{{p.x + nx, p.y + ny}, c, {0, 0}},
                           {{q.x + nx, q.y + ny}, c, {0, 0}},
                           {{q.x - nx, q.y - ny}, c, {0, 0}},
                           {{p.x - nx, p.y - ny}, c, {0, 0}}};
        } else {
            // A thick line of no length has no direction to set a quad along, and nothing is
            // recorded for it.
            return;
        }
        ops.push_back(op);
    }
    void pushClip(const platform::Rect& r) override {
        m_inner.pushClip(r);
        if (m_depth != 0) return;
        // Each entry is already cut to the one below it, so the top of the stack is the whole clip
        // in force. Clips pushed inside a render target stay out of this stack, so they have to be
        // popped before that target is.
        m_clips.push_back(m_clips.empty() ? r : m_clips.back().intersected(r));
        recordClip();
    }
    void popClip() override {
        m_inner.popClip();
        if (m_depth != 0) return;
        if (!m_clips.empty()) m_clips.pop_back();
        // The replay has no clip stack: after a pop it needs an op that states the outer clip
        // again, or none when the stack is empty.
        recordClip();
    }
    std::shared_ptr<platform::Texture> createRenderTarget(int w, int h) override {
        return m_inner.createRenderTarget(w, h);
    }
    void pushRenderTarget(const std::shared_ptr<platform::Texture>& t) override {
        // A count, not a flag, because targets can nest: after two pushes and one pop the depth is
        // 1 and drawing is still off the output.
        ++m_depth;
        m_inner.pushRenderTarget(t);
    }
    void popRenderTarget() override {
        --m_depth;
        m_inner.popRenderTarget();
    }
    SDL_Surface* drawToPixels(int w, int h, const std::function<void(platform::Renderer&)>& draw) override {
        return m_inner.drawToPixels(w, h, draw); // off the output: nothing to replay
    }

    // Nothing in this class empties the list, so several frames add up in it unless the caller
    // clears it between them.
    std::vector<Op> ops;
    int skipped = 0;
    const std::map<std::uint64_t, SDL_Surface*>& pixels() const { return m_pixels; }
    // Copies, fills and quads recorded, and those of them that can be seen.
    std::size_t draws(bool onlyInView) const {
        // Lines are counted too; clears and clips are not.
        return std::size_t(std::count_if(ops.begin(), ops.end(), [&](const Op& op) {
            return op.kind != Op::Kind::Clear && op.kind != Op::Kind::Clip && (!onlyInView || op.inView);
        }));
    }

private:
    // Gives the mapped corners in the order top left, top right, bottom right, bottom left, which
    // draw() relies on for its indices. `uv` holds two corners, not a corner and a size: its w and
    // h are the right and bottom texture coordinates.
    static std::vector<SDL_Vertex> quad(const platform::Matrix& m, const platform::Rect& r, SDL_Color c,
                                        SDL_FRect uv) {
        const platform::Point p0 = m.apply({r.x, r.y}), p1 = m.apply({r.right(), r.y});
        const platform::Point p2 = m.apply({r.right(), r.bottom()}), p3 = m.apply({r.x, r.bottom()});
        return {{{p0.x, p0.y}, c, {uv.x, uv.y}},
                {{p1.x, p1.y}, c, {uv.w, uv.y}},
                {{p2.x, p2.y}, c, {uv.w, uv.h}},
                {{p3.x, p3.y}, c, {uv.x, uv.h}}};
    }
    // Tests the mapped bounds, so a turned quad whose bounding box touches the view counts as seen
    // even if the quad itself misses it.
    bool inView(const platform::Rect& out) const {
        platform::Rect view{0, 0, float(outputWidth()), float(outputHeight())};
        if (!m_clips.empty()) view = view.intersected(m_clips.back());
        return !out.intersected(view).isEmpty();
    }
    void recordClip() {
        Op op;
        op.kind = Op::Kind::Clip;
        op.clipped = !m_clips.empty();
        if (op.clipped) {
            const platform::Rect& c = m_clips.back();
            // Rounded outwards to whole pixels so that partly covered ones stay inside: x = 10.4
            // with right edge 30.6 gives left 10 and width 31 - 10 = 21.
            const int l = int(std::floor(c.x)), t = int(std::floor(c.y));
            op.clip = {l, t, std::max(0, int(std::ceil(c.right())) - l),
                       std::max(0, int(std::ceil(c.bottom())) - t)};
            if (op.clip.w == 0 || op.clip.h == 0) op.clip = {-1, -1, 1, 1}; // SDL reads an empty clip as none
        }
        ops.push_back(op);
    }
    platform::SdlRenderer& m_inner;
    int m_depth = 0;
    std::vector<platform::Rect> m_clips;
    std::map<std::uint64_t, SDL_Surface*> m_pixels;
};

// The recorded draws made again by plain SDL calls on the same SDL renderer.
class BareReplay {
public:
    struct Options {
        // Leave out what cannot be seen (outside the output or its clip), as a hand-written loop would.
        bool onlyInView = false;
        // Make the SDL calls the display tree's renderer makes for them: opaque pictures copied
        // without blending, large pictures kept stretched to their drawn size on the software
        // renderer, nothing for a clear fill. Otherwise every picture is blended and stretched as
        // it is drawn.
        bool asTheRenderer = false;
    };

    // Compilers reject Options{} as a default argument inside the class that nests it, since its
    // member initialisers are not ready there; this overload supplies the default instead.
    BareReplay(SDL_Renderer* sdl, const CapturingRenderer& capture) : BareReplay(sdl, capture, Options{}) {}
    BareReplay(SDL_Renderer* sdl, const CapturingRenderer& capture, Options options) : m_sdl(sdl) {
        for (const auto& [id, s] : capture.pixels()) {
            Picture& p = m_pictures[id];
            p.texture = SDL_CreateTextureFromSurface(sdl, s);
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            p.opaque = options.asTheRenderer && platform::SdlRenderer::isOpaque(s);
        }
        // Taken by value, so moving it into m_ops leaves the capture intact and several replays
        // can be built from one capture.
        for (auto op : capture.ops) {
            if (options.onlyInView && !op.inView) continue;
            if (options.asTheRenderer && op.kind == CapturingRenderer::Op::Kind::Fill && op.alpha == 0)
                continue;
            // Runs after the inView test, so pictures that are left out are not stretched either.
            if (options.asTheRenderer && op.kind == CapturingRenderer::Op::Kind::Copy)
                prescale(op, capture.pixels().at(op.texture));
            m_ops.push_back(std::move(op));
        }
    }
    // SDL frees a renderer's textures along with it, so the replay has to be destroyed before the
    // renderer.
    ~BareReplay() {
        for (auto& [id, p] : m_pictures)
            SDL_DestroyTexture(p.texture);
        for (auto& [key, t] : m_stretched)
            SDL_DestroyTexture(t);
    }
    // A copy would destroy the same textures a second time.
    BareReplay(const BareReplay&) = delete;
    BareReplay& operator=(const BareReplay&) = delete;

    void draw() {
        using Kind = CapturingRenderer::Op::Kind;
        SDL_SetRenderTarget(m_sdl, nullptr);
        for (const auto& op : m_ops) {
            switch (op.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(m_sdl, op.color.r, op.color.g, op.color.b, op.color.a);
                SDL_RenderClear(m_sdl);
                // The fills and lines that follow set a colour but no blend mode, and rely on this
                // one.
                SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
                break;
            case Kind::Copy: {
                const Picture& p = m_pictures[op.texture];
                SDL_Texture* t = p.texture;
                SDL_Rect src = op.src;
                // Found only if prescale() made a stretched copy. The source is then that whole
                // copy, its size cut to whole pixels just as prescale() cut it, while the
                // destination keeps its fraction.
                if (auto it = m_stretched.find(stretchKey(op)); it != m_stretched.end()) {
                    t = it->second;
                    src = {0, 0, int(op.dst.w), int(op.dst.h)};
                }
                // Skipping the blend is right only when neither the picture nor the draw lets
                // anything through. Without asTheRenderer `opaque` is false throughout, so
                // everything blends.
                SDL_SetTextureBlendMode(t, p.opaque && op.alpha == 255 ? SDL_BLENDMODE_NONE
                                                                       : SDL_BLENDMODE_BLEND);
                SDL_SetTextureAlphaMod(t, op.alpha);
                SDL_SetTextureScaleMode(t, op.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
                SDL_RenderCopyF(m_sdl, t, &src, &op.dst);
                break;
            }
            case Kind::Fill:
                SDL_SetRenderDrawColor(m_sdl, op.color.r, op.color.g, op.color.b, op.alpha);
                SDL_RenderFillRectF(m_sdl, &op.dst);
                break;
            case Kind::Geometry: {
                // Texture 0 marks a plain coloured quad, which SDL draws when given a null
                // texture.
                const Picture* p = op.texture ? &m_pictures[op.texture] : nullptr;
                SDL_Texture* t = p ? p->texture : nullptr;
                if (t) {
                    SDL_SetTextureBlendMode(t, p->opaque && op.alpha == 255 ? SDL_BLENDMODE_NONE
                                                                            : SDL_BLENDMODE_BLEND);
                    // The vertex colours already carry the alpha; a modulation left by an earlier
                    // Copy of this texture would apply on top of it.
                    SDL_SetTextureAlphaMod(t, 255);
                    SDL_SetTextureScaleMode(t, op.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
                }
                // Two triangles sharing the diagonal from corner 0 to corner 2.
                static const int idx[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(m_sdl, t, op.vertices.data(), int(op.vertices.size()), idx, 6);
                break;
            }
            case Kind::Line:
                SDL_SetRenderDrawColor(m_sdl, op.color.r, op.color.g, op.color.b, op.alpha);
                SDL_RenderDrawLineF(m_sdl, op.from.x, op.from.y, op.to.x, op.to.y);
                break;
            case Kind::Clip:
                SDL_RenderSetClipRect(m_sdl, op.clipped ? &op.clip : nullptr);
                break;
            }
        }
        // Leaves no clip behind for whatever draws next on this renderer, including the next
        // draw().
        SDL_RenderSetClipRect(m_sdl, nullptr);
        // SDL batches drawing; the flush makes the work happen inside this call, where it is
        // timed.
        SDL_RenderFlush(m_sdl);
    }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    // Folds texture and whole-pixel size into one number, so draws of one picture at one size
    // share a stretched copy: texture 3 at 640 x 360 gives 3000009 + 2623360 + 360 = 5623729.
    static std::uint64_t stretchKey(const CapturingRenderer::Op& op) {
        return op.texture * 1000003u + std::uint64_t(int(op.dst.w)) * 4099u + std::uint64_t(int(op.dst.h));
    }
    // A large whole picture drawn smoothed at another size is stretched once, as the renderer does on
    // the software renderer.
    void prescale(const CapturingRenderer::Op& op, SDL_Surface* pixels) {
        const int w = int(op.dst.w), h = int(op.dst.h);
        // 256 x 256 pixels just qualify, while 300 x 200 = 60000 do not. A size that is already
        // drawn one to one, or already stretched, needs no work.
        if (!op.smoothing || !op.wholeSource || pixels->w * pixels->h < 256 * 256 || w <= 0 || h <= 0 ||
            (w == pixels->w && h == pixels->h) || m_stretched.count(stretchKey(op)))
            return;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) return;
        // If the stretch or the upload fails no entry is made, and draw() falls back to the
        // unstretched texture.
        if (SDL_SoftStretchLinear(pixels, nullptr, out, nullptr) == 0)
            if (SDL_Texture* t = SDL_CreateTextureFromSurface(m_sdl, out)) m_stretched[stretchKey(op)] = t;
        SDL_FreeSurface(out);
    }

    SDL_Renderer* m_sdl;
    std::vector<CapturingRenderer::Op> m_ops;
    std::map<std::uint64_t, Picture> m_pictures;
    std::map<std::uint64_t, SDL_Texture*> m_stretched;
};

} // namespace bench
