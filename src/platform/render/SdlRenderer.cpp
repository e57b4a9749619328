#include "platform/render/SdlRenderer.h"

#include "platform/log/Log.h"
#include "platform/render/FilterProcessor.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>

namespace platform {

struct SdlRenderer::Core {
    SDL_Renderer* renderer = nullptr;
    std::set<SDL_Texture*> live;
    // Counts the times the device let go of the pixels of its render targets; SDL may say so
    // from another thread.
    std::atomic<std::uint64_t> targetsLost{0};
    // Pictures of one colour each for translucent fills (software renderer), newest first; also in `live`.
    std::vector<std::pair<std::uint32_t, SDL_Texture*>> colourTiles;
};

namespace {

// A canvas for drawing into pixels larger than this (1 MB) is let go after its drawing: the
// objects remade often (a lens, labels) are small, the large ones are remade seldom.
constexpr int KEEP_CANVAS_PIXELS = 512 * 512;

// Pictures at least this large are kept stretched to their drawn size on the software renderer.
constexpr int PRESCALE_MIN_PIXELS = 256 * 256;

// Translucent fills on the software renderer: SDL blends a colour pixel by pixel, but a picture
// without alpha copied at a constant alpha onto pixels without alpha two at a time. Tiles of this
// side, a few colours kept; fills smaller than a tile's worth gain nothing.
constexpr int COLOUR_TILE = 256;
constexpr std::size_t COLOUR_TILES_KEPT = 4;
constexpr int FILL_BY_COPIES_MIN_PIXELS = 64 * 64;

SDL_Rect toSdl(const Rect& r) {
    const int l = int(std::floor(r.x)), t = int(std::floor(r.y));
    const int rr = int(std::ceil(r.right())), b = int(std::ceil(r.bottom()));
    return {l, t, std::max(0, rr - l), std::max(0, b - t)};
}

Uint8 alphaByte(float a) {
    return Uint8(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f);
}

int SDLCALL noteTargetsReset(void* counter, SDL_Event* event) {
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
        ++*static_cast<std::atomic<std::uint64_t>*>(counter);
    return 0;
}

} // namespace

struct SdlRenderer::Upload : Texture::BackendData {
    Upload(std::weak_ptr<SdlRenderer::Core> core, SDL_Texture* tex, std::uint64_t version)
        : core(std::move(core)), texture(tex), version(version) {}
    ~Upload() override {
        dropScaled();
        // A texture outliving its renderer has nothing left to free (the renderer freed it).
        if (auto c = core.lock()) {
            c->live.erase(texture);
            SDL_DestroyTexture(texture);
        }
    }
    void dropScaled() {
        if (!scaled) return;
        if (auto c = core.lock()) {
            c->live.erase(scaled);
            SDL_DestroyTexture(scaled);
        }
        scaled = nullptr;
    }
    std::weak_ptr<SdlRenderer::Core> core;
    SDL_Texture* texture;
    std::uint64_t version;
    // Its pixels' opacity: a picture whose pixels are all opaque is drawn without blending; one whose
    // edge holds its not quite opaque pixels counts as opaque within that edge.
    Texture::Opacity opacity;
    // A copy already stretched to the size the picture is drawn at (software renderer only).
    SDL_Texture* scaled = nullptr;
    int scaledW = 0, scaledH = 0;
    int lastW = 0, lastH = 0;      // the size of the previous draw
    std::uint64_t lastDrawing = 0; // drawing into pixels: the last drawing that used it
};

// Where drawings into CPU pixels are made: a software renderer on a surface as large as the
// largest drawing so far. Kept, so that the copies of the pictures it draws are made once.
struct SdlRenderer::PixelCanvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    ~PixelCanvas() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : m_renderer(renderer), m_core(std::make_shared<Core>()) {
    m_core->renderer = renderer;
    SDL_AddEventWatch(noteTargetsReset, &m_core->targetsLost);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A window's pixels have no alpha that anything reads; a surface drawn into (pixels) may.
    SDL_Window* window = SDL_RenderGetWindow(m_renderer);
    TargetState output;
    output.alphaLess = window && !SDL_ISPIXELFORMAT_ALPHA(SDL_GetWindowPixelFormat(window));
    m_targets.push_back(std::move(output));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, ForPixels) : SdlRenderer(renderer) {
    m_forPixels = true;
}

SdlRenderer::~SdlRenderer() {
    SDL_DelEventWatch(noteTargetsReset, &m_core->targetsLost);
    m_canvas.reset();
    m_ownUploads.clear(); // each frees its own SDL texture
    for (SDL_Texture* t : m_core->live)
        SDL_DestroyTexture(t);
    m_core->live.clear();
}

int SdlRenderer::outputWidth() const {
    if (m_targets.back().target) return m_targets.back().target->width();
    if (m_forPixels) return m_regionW;
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(m_renderer, &w, &h);
    if (w == 0) SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    if (m_targets.back().target) return m_targets.back().target->height();
    if (m_forPixels) return m_regionH;
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(m_renderer, &w, &h);
    if (h == 0) SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

void SdlRenderer::clear(Color c) {
    SDL_BlendMode old;
    SDL_GetRenderDrawBlendMode(m_renderer, &old);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderDrawBlendMode(m_renderer, old);
}

bool SdlRenderer::isOpaque(SDL_Surface* s) {
    return Texture::opacityOf(s).opaque;
}

SDL_Texture* SdlRenderer::sdlTexture(const Texture& texture) {
    Upload* up = upload(texture);
    return up ? up->texture : nullptr;
}

SdlRenderer::Upload* SdlRenderer::upload(const Texture& texture) {
    Upload* have = nullptr;
    if (m_forPixels) {
        if (auto it = m_ownUploads.find(texture.id()); it != m_ownUploads.end()) have = it->second.get();
    } else if (auto* b = dynamic_cast<Upload*>(texture.backend()); b && b->core.lock() == m_core) {
        have = b;
    }
    if (have) {
        have->lastDrawing = m_drawing;
        if (texture.isRenderTarget() || have->version == texture.version() || !texture.surface()) return have;
        SDL_Surface* s = texture.surface();
        SDL_UpdateTexture(have->texture, nullptr, s->pixels, s->pitch);
        have->version = texture.version();
        have->opacity = texture.opacity(s);
        have->dropScaled();
        return have;
    }
    SDL_Texture* made = nullptr;
    Texture::Opacity opacity;
    if (texture.isRenderTarget()) {
        // Another renderer's target has no pixels here; drawing into CPU pixels never reads one back.
        if (m_forPixels && texture.id() != m_makingTarget) {
            static bool warned = false; // these renderers are short-lived: say it once
            if (!warned)
                Log::warning("render",
                             "a picture drawn on the GPU cannot be drawn into CPU pixels; left out");
            warned = true;
            return nullptr;
        }
        const bool alphaLess = texture.isOpaqueTarget() && m_software;
        made = SDL_CreateTexture(m_renderer, alphaLess ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_TARGET, texture.width(), texture.height());
    } else if (m_forPixels) {
        // A drawing into CPU pixels comes back for the same pictures, so theirs are kept.
        if (SDL_Surface* pixels = const_cast<Texture&>(texture).cpuPixels()) {
            made = SDL_CreateTextureFromSurface(m_renderer, pixels);
            opacity = texture.opacity(pixels);
        }
    } else if (auto pixels = texture.readPixels()) {
        made = SDL_CreateTextureFromSurface(m_renderer, pixels.get());
        opacity = texture.opacity(pixels.get());
    }
    if (!made) {
        Log::error("render", std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    m_core->live.insert(made);
    auto data = std::make_unique<Upload>(m_core, made, texture.version());
    data->opacity = opacity;
    data->lastDrawing = m_drawing;
    Upload* out = data.get();
    if (m_forPixels) {
        m_ownUploads[texture.id()] = std::move(data);
    } else {
        // The backend data belongs to the picture, which is shared; replacing it is safe on this one thread.
        const_cast<Texture&>(texture).setBackend(std::move(data));
    }
    return out;
}

namespace {
// Once a renderer holds its copy of a picture (and its stretched one), a picture from a file lets its
// CPU pixels go; what reads them later decodes the file again.
struct ReleaseAfterDraw {
    const Texture* texture;
    ~ReleaseAfterDraw() {
        if (texture) const_cast<Texture*>(texture)->releasePixels();
    }
};

// The source in whole pixels (the software renderer's fast path) and the output rectangle of an
// axis-aligned drawing.
void axisAlignedRects(const Rect& src, const Rect& dst, const Matrix& m, SDL_Rect& s, SDL_FRect& d) {
    const Rect out = m.mapRect(dst);
    s = {int(std::lround(src.x)), int(std::lround(src.y)), int(std::lround(src.width)),
         int(std::lround(src.height))};
    d = {out.x, out.y, out.width, out.height};
}
} // namespace

void SdlRenderer::prepareTexture(const Texture& texture, const Rect& src, const Rect& dst, const Matrix& m,
                                 bool smoothing) {
    // A target holds what was drawn into it; there is nothing to make ready.
    if (m_forPixels || texture.isRenderTarget() || dst.isEmpty() || src.isEmpty()) return;
    Upload* backend = upload(texture);
    if (!backend) return;
    const ReleaseAfterDraw release{&texture};
    if (!m.isAxisAligned()) return;
    SDL_Rect s;
    SDL_FRect d;
    axisAlignedRects(src, dst, m, s, d);
    prescaled(backend, texture, s, d, smoothing);
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& src, const Rect& dst, const Matrix& m,
                              float alpha, bool smoothing) {
    if (alpha <= 0 || dst.isEmpty() || src.isEmpty()) return;
    Upload* backend = upload(texture);
    if (!backend) return;
    const ReleaseAfterDraw release{m_forPixels ? nullptr : &texture};
    SDL_Texture* tex = backend->texture;
    const Uint8 alphaMod = alphaByte(alpha);
    if (m_layerDrawing) {
        // The opaque part of the picture as drawn (a texel less where smoothing reads past it).
        Rect drawn;
        if (backend->opacity.edge >= 0 && alphaMod == 255 && m.isAxisAligned()) {
            const float k = float(backend->opacity.edge + (smoothing && backend->opacity.edge > 0 ? 1 : 0));
            const Rect inner =
                Rect{k, k, float(texture.width()) - 2 * k, float(texture.height()) - 2 * k}.intersected(src);
            const float sx = dst.width / src.width, sy = dst.height / src.height;
            if (!inner.isEmpty())
                drawn = m.mapRect({dst.x + (inner.x - src.x) * sx, dst.y + (inner.y - src.y) * sy,
                                   inner.width * sx, inner.height * sy});
        }
        noteLayerDraw(!drawn.isEmpty(), drawn);
    }
    // Blending an opaque picture changes nothing but costs a read of every pixel under it.
    const SDL_BlendMode blend =
        backend->opacity.opaque && alphaMod == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(tex, blend);
    SDL_SetTextureAlphaMod(tex, alphaMod);
    SDL_SetTextureScaleMode(tex, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (m.isAxisAligned()) {
        SDL_Rect s;
        SDL_FRect d;
        axisAlignedRects(src, dst, m, s, d);
        if (SDL_Texture* scaled = prescaled(backend, texture, s, d, smoothing)) {
            SDL_SetTextureBlendMode(scaled, blend);
            SDL_SetTextureAlphaMod(scaled, alphaMod);
            SDL_Rect all{0, 0, backend->scaledW, backend->scaledH};
            SDL_RenderCopyF(m_renderer, scaled, &all, &d);
            return;
        }
        SDL_RenderCopyF(m_renderer, tex, &s, &d);
        return;
    }
    const float tw = float(texture.width()), th = float(texture.height());
    const Point p0 = m.apply({dst.x, dst.y}), p1 = m.apply({dst.right(), dst.y});
    const Point p2 = m.apply({dst.right(), dst.bottom()}), p3 = m.apply({dst.x, dst.bottom()});
    const float u0 = src.x / tw, v0 = src.y / th, u1 = src.right() / tw, v1 = src.bottom() / th;
    const SDL_Color white{255, 255, 255, alphaByte(alpha)};
    SDL_Vertex v[4] = {{{p0.x, p0.y}, white, {u0, v0}},
                       {{p1.x, p1.y}, white, {u1, v0}},
                       {{p2.x, p2.y}, white, {u1, v1}},
                       {{p3.x, p3.y}, white, {u0, v1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(m_renderer, tex, v, 4, idx, 6);
}

SDL_Texture* SdlRenderer::prescaled(Upload* backend, const Texture& texture, const SDL_Rect& src,
                                    const SDL_FRect& dst, bool smoothing) {
    const bool hasPixels = texture.surface() || texture.pixelsReleased();
    // The size the software renderer itself would stretch to (it cuts the fraction off).
    const int w = int(dst.w), h = int(dst.h);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(m_renderer, &scaleX, &scaleY);
    const bool wanted = m_software && hasPixels && smoothing && scaleX == 1 && scaleY == 1 && src.x == 0 &&
                        src.y == 0 && src.w == texture.width() && src.h == texture.height() &&
                        texture.width() * texture.height() >= PRESCALE_MIN_PIXELS && w > 0 && h > 0 &&
                        (w != src.w || h != src.h);
    const bool stable = w == backend->lastW && h == backend->lastH;
    backend->lastW = w;
    backend->lastH = h;
    if (!wanted) return nullptr;
    if (backend->scaled && backend->scaledW == w && backend->scaledH == h) return backend->scaled;
    // A size that keeps changing (a zoom effect) is stretched while drawing; a settled one is kept.
    if (backend->scaled && !stable) return nullptr;
    const auto pixels = texture.readPixels();
    if (!pixels) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_Texture* made = nullptr;
    if (SDL_SoftStretchLinear(pixels.get(), nullptr, out, nullptr) == 0)
        made = SDL_CreateTextureFromSurface(m_renderer, out);
    SDL_FreeSurface(out);
    if (!made) return nullptr;
    backend->dropScaled();
    m_core->live.insert(made);
    backend->scaled = made;
    backend->scaledW = w;
    backend->scaledH = h;
    return made;
}

void SdlRenderer::fillRect(const Rect& rect, const Matrix& m, Color color, float alpha) {
    const Uint8 a = alphaByte(alpha * float(color.a) / 255.f);
    if (a == 0 || rect.isEmpty()) return;
    if (m_layerDrawing) noteLayerDraw(a == 255 && m.isAxisAligned(), m.mapRect(rect));
    if (m.isAxisAligned()) {
        const Rect out = m.mapRect(rect);
        SDL_FRect r{out.x, out.y, out.width, out.height};
        if (a < 255 && fillByCopies(r, color, a)) return;
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, a);
        // An opaque colour replaces what is under it: blending would only read every pixel first.
        if (a == 255) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(m_renderer, &r);
        if (a == 255) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    const SDL_Color c{color.r, color.g, color.b, a};
    const Point p0 = m.apply({rect.x, rect.y}), p1 = m.apply({rect.right(), rect.y});
    const Point p2 = m.apply({rect.right(), rect.bottom()}), p3 = m.apply({rect.x, rect.bottom()});
    SDL_Vertex v[4] = {{{p0.x, p0.y}, c, {0, 0}},
                       {{p1.x, p1.y}, c, {0, 0}},
                       {{p2.x, p2.y}, c, {0, 0}},
                       {{p3.x, p3.y}, c, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, nullptr, v, 4, idx, 6);
}

void SdlRenderer::drawLine(Point from, Point to, const Matrix& m, float thickness, Color color, float alpha) {
    const Uint8 a = alphaByte(alpha * float(color.a) / 255.f);
    if (a == 0) return;
    if (m_layerDrawing) noteLayerDraw(false, {});
    const Point p = m.apply(from), q = m.apply(to);
    const float width = thickness * std::max(m.scaleX(), m.scaleY());
    if (width <= 1.5f) {
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, a);
        SDL_RenderDrawLineF(m_renderer, p.x, p.y, q.x, q.y);
        return;
    }
    // A thick line is a quad around the segment.
    const float dx = q.x - p.x, dy = q.y - p.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const SDL_Color c{color.r, color.g, color.b, a};
    SDL_Vertex v[4] = {{{p.x + nx, p.y + ny}, c, {0, 0}},
                       {{q.x + nx, q.y + ny}, c, {0, 0}},
                       {{q.x - nx, q.y - ny}, c, {0, 0}},
                       {{p.x - nx, p.y - ny}, c, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_renderer, nullptr, v, 4, idx, 6);
}

void SdlRenderer::applyClip() {
    auto& clips = m_targets.back().clips;
    if (clips.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    SDL_Rect r = toSdl(clips.back());
    if (r.w == 0 || r.h == 0) r = {-1, -1, 1, 1}; // SDL treats an empty rectangle as no clip
    SDL_RenderSetClipRect(m_renderer, &r);
}

void SdlRenderer::pushClip(const Rect& outputRect) {
    auto& clips = m_targets.back().clips;
    clips.push_back(clips.empty() ? outputRect : clips.back().intersected(outputRect));
    applyClip();
}

void SdlRenderer::popClip() {
    auto& clips = m_targets.back().clips;
    if (!clips.empty()) clips.pop_back();
    applyClip();
}

Rect SdlRenderer::clipBounds() const {
    const Rect output{0, 0, float(outputWidth()), float(outputHeight())};
    const auto& clips = m_targets.back().clips;
    return clips.empty() ? output : clips.back().intersected(output);
}

std::shared_ptr<Texture> SdlRenderer::createRenderTarget(int width, int height) {
    return makeTarget(width, height, false);
}

std::shared_ptr<Texture> SdlRenderer::createOpaqueRenderTarget(int width, int height) {
    return makeTarget(width, height, true);
}

std::shared_ptr<Texture> SdlRenderer::makeTarget(int width, int height, bool opaque) {
    auto target = Texture::renderTarget(width, height, opaque);
    m_makingTarget = target->id();
    const bool made = upload(*target) != nullptr;
    m_makingTarget = 0;
    return made ? target : nullptr;
}

SDL_Texture* SdlRenderer::colourTile(Color color) {
    const std::uint32_t rgb = (std::uint32_t(color.r) << 16) | (std::uint32_t(color.g) << 8) | color.b;
    auto& tiles = m_core->colourTiles;
    auto it = std::find_if(tiles.begin(), tiles.end(), [rgb](const auto& t) { return t.first == rgb; });
    if (it != tiles.end()) {
        std::rotate(tiles.begin(), it, it + 1);
        return tiles.front().second;
    }
    SDL_Texture* tile = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC,
                                          COLOUR_TILE, COLOUR_TILE);
    if (!tile) return nullptr;
    std::vector<Uint32> pixels(std::size_t(COLOUR_TILE) * COLOUR_TILE, 0xFF000000u | rgb);
    if (SDL_UpdateTexture(tile, nullptr, pixels.data(), COLOUR_TILE * 4) != 0) {
        SDL_DestroyTexture(tile);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tile, SDL_BLENDMODE_BLEND);
    m_core->live.insert(tile);
    if (tiles.size() == COLOUR_TILES_KEPT) {
        m_core->live.erase(tiles.back().second);
        SDL_DestroyTexture(tiles.back().second);
        tiles.pop_back();
    }
    tiles.insert(tiles.begin(), {rgb, tile});
    return tile;
}

bool SdlRenderer::fillByCopies(const SDL_FRect& r, Color color, std::uint8_t alpha) {
    if (!m_software || !m_targets.back().alphaLess) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(m_renderer, &sx, &sy);
    if (sx != 1 || sy != 1) return false;
    // The pixels SDL's own software fill covers: each edge cut toward zero, at least one pixel.
    const int x = int(r.x), y = int(r.y), w = std::max(int(r.w), 1), h = std::max(int(r.h), 1);
    if (w * h < FILL_BY_COPIES_MIN_PIXELS) return false;
    SDL_Texture* tile = colourTile(color);
    if (!tile) return false;
    SDL_SetTextureAlphaMod(tile, alpha);
    SDL_SetTextureColorMod(tile, 255, 255, 255);
    for (int ty = 0; ty < h; ty += COLOUR_TILE)
        for (int tx = 0; tx < w; tx += COLOUR_TILE) {
            const SDL_Rect from{0, 0, std::min(COLOUR_TILE, w - tx), std::min(COLOUR_TILE, h - ty)};
            const SDL_Rect to{x + tx, y + ty, from.w, from.h};
            SDL_RenderCopy(m_renderer, tile, &from, &to);
        }
    return true;
}

void SdlRenderer::pushRenderTarget(const std::shared_ptr<Texture>& target) {
    SDL_Texture* tex = target ? sdlTexture(*target) : nullptr;
    if (!tex || !target->isRenderTarget()) {
        Log::error("render", "not a render target");
        m_targets.push_back(m_targets.back()); // keep push and pop balanced
        return;
    }
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr);
    m_targets.push_back({target, {}, !SDL_ISPIXELFORMAT_ALPHA(format)});
    SDL_SetRenderTarget(m_renderer, tex);
    applyClip();
}

void SdlRenderer::popRenderTarget() {
    if (m_targets.size() <= 1) return;
    m_targets.pop_back();
    const auto& top = m_targets.back();
    SDL_SetRenderTarget(m_renderer, top.target ? sdlTexture(*top.target) : nullptr);
    applyClip();
}

SDL_Surface* SdlRenderer::drawToPixels(int width, int height, const std::function<void(Renderer&)>& draw) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!m_canvas || m_canvas->surface->w < width || m_canvas->surface->h < height) {
        auto canvas = std::make_unique<PixelCanvas>();
        const int w = std::max(width, m_canvas ? m_canvas->surface->w : 0);
        const int h = std::max(height, m_canvas ? m_canvas->surface->h : 0);
        m_canvas.reset(); // its copies go with it
        canvas->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (canvas->surface) canvas->sdl = SDL_CreateSoftwareRenderer(canvas->surface);
        if (!canvas->sdl) {
            Log::error("render", std::string("cannot draw into a picture: ") + SDL_GetError());
            return nullptr;
        }
        canvas->renderer.reset(new SdlRenderer(canvas->sdl, ForPixels{}));
        m_canvas = std::move(canvas);
    }
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) {
        Log::error("render", std::string("cannot make a picture to draw into: ") + SDL_GetError());
        return nullptr;
    }
    PixelCanvas& canvas = *m_canvas;
    SdlRenderer& inner = *canvas.renderer;
    SDL_Rect region{0, 0, width, height};
    SDL_FillRect(canvas.surface, &region, 0);
    inner.m_regionW = width;
    inner.m_regionH = height;
    ++inner.m_drawing;
    // Nothing outside the region is read, and the region is cleared before each drawing.
    draw(inner);
    SDL_RenderFlush(canvas.sdl);
    inner.dropUnusedCopies();
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch,
                    static_cast<const Uint8*>(canvas.surface->pixels) + y * canvas.surface->pitch,
                    std::size_t(width) * 4);
    // A large drawing does not keep its canvas (up to 64 MB) for the rest of the run.
    if (canvas.surface->w * canvas.surface->h > KEEP_CANVAS_PIXELS) m_canvas.reset();
    return pixels;
}

void SdlRenderer::dropUnusedCopies() {
    // Long enough for a few objects remade in turns (a lens and the labels around it).
    constexpr std::uint64_t KEEP_FOR_DRAWINGS = 16;
    for (auto it = m_ownUploads.begin(); it != m_ownUploads.end();) {
        if (m_drawing - it->second->lastDrawing > KEEP_FOR_DRAWINGS)
            it = m_ownUploads.erase(it);
        else
            ++it;
    }
}

void SdlRenderer::texturesLost() {
    // The old copies are gone with the device; every picture is uploaded again at its next drawing,
    // from its kept pixels or from its file. Copies made for the old core free nothing now.
    for (SDL_Texture* t : m_core->live)
        SDL_DestroyTexture(t);
    m_core->live.clear();
    // The new core counts target resets from here on; layers of the old one are made again.
    SDL_DelEventWatch(noteTargetsReset, &m_core->targetsLost);
    m_core = std::make_shared<Core>();
    m_core->renderer = m_renderer;
    SDL_AddEventWatch(noteTargetsReset, &m_core->targetsLost);
}

// ------------------------------------------------------------------ masked layers
//
// Only the blend modes every SDL renderer has (the software one has no others) are used. With the
// subtree drawn on transparent pixels as C (colour times alpha) and A (alpha), and the mask's
// cover M, the output O must become C·M + O·(1 − A·M), as the subtree's picture with its alpha
// times M, blended, gives it. Two pictures are made from the drawing: `colour` holds C with alpha
// M, added to the output (the addition multiplies by its alpha); `cover` holds M·(1 − A) with
// alpha M, multiplied into it (O·(src + 1 − src alpha) = O·(1 − A·M)). An alpha below one
// multiplies M in both, so `cover` takes it as its colour too.

struct SdlRenderer::Layer : Renderer::MaskedLayer {
    std::weak_ptr<Core> core;
    std::shared_ptr<Texture> drawing, colour, cover; // render targets
    std::unique_ptr<Upload> maskWhite;               // white, alpha M
    std::unique_ptr<Upload> maskGrey;                // M in every channel
    bool drawn = false;
    bool opaque = false; // the drawing covers all of the layer opaquely: `colour` is blended alone
    std::uint64_t drawnWhenLost = 0; // the core's count of lost targets at the last drawing
};

void SdlRenderer::noteLayerDraw(bool opaque, const Rect& out) {
    if (m_targets.back().target.get() != m_layerDrawing) return;
    // A picture drawn from a fraction of a pixel may start a pixel late: a pixel's slack.
    if (m_layerDraws++ == 0)
        m_layerOpaque = opaque && out.x <= 0 && out.y <= 0 &&
                        out.right() >= float(m_layerDrawing->width()) + 1 &&
                        out.bottom() >= float(m_layerDrawing->height()) + 1;
}

SdlRenderer::Layer* SdlRenderer::ownLayer(const MaskedLayer& layer) const {
    auto* own = dynamic_cast<const Layer*>(&layer);
    if (!own || own->core.lock() != m_core) return nullptr;
    return const_cast<Layer*>(own);
}

void SdlRenderer::copyWhole(SDL_Texture* from, int blendMode, std::uint8_t colour) {
    SDL_SetTextureBlendMode(from, SDL_BlendMode(blendMode));
    SDL_SetTextureColorMod(from, colour, colour, colour);
    SDL_SetTextureAlphaMod(from, 255);
    SDL_SetTextureScaleMode(from, SDL_ScaleModeNearest);
    SDL_RenderCopyF(m_renderer, from, nullptr, nullptr);
}

std::unique_ptr<Renderer::MaskedLayer> SdlRenderer::createMaskedLayer(int width, int height,
                                                                      const Mask& mask) {
    if (m_forPixels) return nullptr;
    if (!SDL_RenderTargetSupported(m_renderer)) {
        static bool told = false;
        if (!told) Log::info("render", "no render targets: masked pictures are made in CPU pixels");
        told = true;
        return nullptr;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto layer = std::make_unique<Layer>();
    layer->core = m_core;
    layer->drawing = createRenderTarget(width, height);
    layer->colour = createRenderTarget(width, height);
    layer->cover = createRenderTarget(width, height);
    if (!layer->drawing || !layer->colour || !layer->cover) return nullptr;
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (white && grey) {
        for (int y = 0; y < height; ++y) {
            auto* w = reinterpret_cast<Uint32*>(static_cast<Uint8*>(white->pixels) + y * white->pitch);
            auto* g = reinterpret_cast<Uint32*>(static_cast<Uint8*>(grey->pixels) + y * grey->pitch);
            for (int x = 0; x < width; ++x) {
                const Uint32 m = Uint32(255 * FilterProcessor::maskCoverage(mask, x, y) / 4);
                w[x] = (m << 24) | 0xFFFFFFu;
                g[x] = m * 0x01010101u;
            }
        }
        const auto uploaded = [this](SDL_Surface* pixels) -> std::unique_ptr<Upload> {
            SDL_Texture* made = SDL_CreateTextureFromSurface(m_renderer, pixels);
            if (!made) return nullptr;
            m_core->live.insert(made);
            return std::make_unique<Upload>(m_core, made, 0);
        };
        layer->maskWhite = uploaded(white);
        layer->maskGrey = uploaded(grey);
    }
    if (white) SDL_FreeSurface(white);
    if (grey) SDL_FreeSurface(grey);
    if (!layer->maskWhite || !layer->maskGrey) {
        Log::error("render", std::string("cannot make a mask picture: ") + SDL_GetError());
        return nullptr;
    }
    return layer;
}

bool SdlRenderer::drawIntoMaskedLayer(MaskedLayer& masked, const std::function<void(Renderer&)>& draw) {
    Layer* layer = ownLayer(masked);
    if (!layer) return false;
    SDL_Texture* drawing = sdlTexture(*layer->drawing);
    if (!drawing || !sdlTexture(*layer->colour) || !sdlTexture(*layer->cover)) return false;
    // Taken first: targets lost while drawing are drawn again next time.
    const std::uint64_t lost = m_core->targetsLost.load();
    pushRenderTarget(layer->drawing);
    clear(Color{0, 0, 0, 0});
    const Texture* outerDrawing = m_layerDrawing;
    const int outerDraws = m_layerDraws;
    const bool outerOpaque = m_layerOpaque;
    m_layerDrawing = layer->drawing.get();
    m_layerDraws = 0;
    m_layerOpaque = false;
    draw(*this);
    layer->opaque = m_layerOpaque;
    m_layerDrawing = outerDrawing;
    m_layerDraws = outerDraws;
    m_layerOpaque = outerOpaque;
    popRenderTarget();
    pushRenderTarget(layer->colour);
    copyWhole(layer->maskWhite->texture, SDL_BLENDMODE_NONE, 255);
    copyWhole(drawing, SDL_BLENDMODE_MOD, 255);
    popRenderTarget();
    // With A one everywhere, C with alpha M blended is all: C·M + O·(1 − M).
    if (!layer->opaque) {
        pushRenderTarget(layer->cover);
        copyWhole(layer->maskGrey->texture, SDL_BLENDMODE_NONE, 255);
        copyWhole(drawing, SDL_BLENDMODE_MUL, 0);
        popRenderTarget();
    }
    layer->drawn = true;
    layer->drawnWhenLost = lost;
    return true;
}

bool SdlRenderer::maskedLayerKept(const MaskedLayer& masked) const {
    const Layer* layer = ownLayer(masked);
    return layer && layer->drawn && layer->drawnWhenLost == m_core->targetsLost.load();
}

void SdlRenderer::drawMaskedLayer(const MaskedLayer& masked, const Rect& dst, const Matrix& m, float alpha) {
    const Layer* layer = ownLayer(masked);
    if (!layer || !layer->drawn || alpha <= 0 || dst.isEmpty() || !m.isAxisAligned()) return;
    SDL_Texture* colour = sdlTexture(*layer->colour);
    SDL_Texture* cover = sdlTexture(*layer->cover);
    if (!colour || !cover) return;
    const Rect out = m.mapRect(dst);
    const SDL_FRect d{out.x, out.y, out.width, out.height};
    const Uint8 a = alphaByte(alpha);
    if (layer->opaque) {
        SDL_SetTextureBlendMode(colour, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(colour, 255, 255, 255);
        SDL_SetTextureAlphaMod(colour, a);
        SDL_SetTextureScaleMode(colour, SDL_ScaleModeLinear);
        SDL_RenderCopyF(m_renderer, colour, nullptr, &d);
        return;
    }
    SDL_SetTextureBlendMode(cover, SDL_BLENDMODE_MUL);
    SDL_SetTextureColorMod(cover, a, a, a);
    SDL_SetTextureAlphaMod(cover, a);
    SDL_SetTextureScaleMode(cover, SDL_ScaleModeLinear);
    SDL_RenderCopyF(m_renderer, cover, nullptr, &d);
    SDL_SetTextureBlendMode(colour, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(colour, 255, 255, 255);
    SDL_SetTextureAlphaMod(colour, a);
    SDL_SetTextureScaleMode(colour, SDL_ScaleModeLinear);
    SDL_RenderCopyF(m_renderer, colour, nullptr, &d);
}

void SdlRenderer::present() {
    SDL_RenderPresent(m_renderer);
}

bool SdlRenderer::outputIsPixelExact() const {
    if (m_forPixels || m_targets.back().target) return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE))
        return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(m_renderer, &sx, &sy);
    int lw = 0, lh = 0, pw = 0, ph = 0;
    SDL_RenderGetLogicalSize(m_renderer, &lw, &lh);
    if (SDL_GetRendererOutputSize(m_renderer, &pw, &ph) != 0) return false;
    return sx == 1 && sy == 1 && (lw == 0 || (lw == pw && lh == ph));
}

void SdlRenderer::replaceWith(const Texture& texture) {
    SDL_Texture* tex = sdlTexture(texture);
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    SDL_RenderCopy(m_renderer, tex, nullptr, nullptr);
}

} // namespace platform
