#pragma once
// The SDL calls a frame makes, recorded so that a bare side can make the very same calls with nothing
// around them. This program stands in for the SDL functions the renderer draws with: each stand-in
// hands the call on to SDL (the next definition of the name, found with dlsym) and, while recording,
// keeps a copy of it. It also follows where each texture's pixels came from (a picture file, decoded,
// converted and perhaps stretched; or pixels made in the program), so that another process can make
// the same textures. Include it in one source file of a benchmark program only.

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace sdltrace {

struct Call {
    enum class Kind {
        SetTarget,
        DrawBlend,
        DrawColor,
        Clear,
        TextureBlend,
        TextureAlpha,
        TextureColor,
        TextureScale,
        Copy,
        Fill,
        Line,
        Geometry,
        Clip,
        Update,
        Flush,
    };
    Kind kind = Kind::Flush;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int value[4] = {}; // blend mode, colour bytes, scale mode
    // False stands for a null pointer in the original call, which SDL reads as the whole texture,
    // the whole target or no clip, depending on the function.
    bool hasRect = false, hasFRect = false;
    SDL_Rect rect{};   // copy source, clip, updated area
    SDL_FRect frect{}; // copy destination, filled rectangle, line ends (x, y, w = x2, h = y2)
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Uint8> pixels; // an update's rows
    int pitch = 0;
};

// Where a surface's pixels came from: a picture file as decoded (and converted), perhaps stretched.
struct Origin {
    // The path as it was given to IMG_Load, so a relative one depends on the working directory.
    std::string file;
    // Both 0 when the picture was not stretched. There is room for a single stretch, of the whole
    // picture.
    int stretchW = 0, stretchH = 0;
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::shared_ptr<SDL_Surface>;

// What is needed to make a texture again. Picture carries a file to decode, Pixels carries the
// image itself, and Target covers any texture from SDL_CreateTexture, whatever its access: its
// format and size are kept, but not its contents.
struct TextureInfo {
    enum class Kind { Picture, Pixels, Target } kind = Kind::Pixels;
    SDL_Renderer* renderer = nullptr;
    // Frame::textures is sorted by address, which says nothing about age; this number lets the
    // textures be made again in the order they first were.
    std::uint64_t order = 0; // creation order
    Origin origin;           // Picture
    // Shared, so the copy in a Frame keeps the image alive after the texture itself is destroyed
    // and its entry erased.
    SurfacePtr pixels;       // Pixels: a copy of what was uploaded
    Uint32 format = 0;       // Target
    int access = 0, w = 0, h = 0;
};

struct Frame {
    SDL_Renderer* renderer = nullptr;
    std::vector<Call> calls;                      // on the presented renderer, in order
    std::map<SDL_Texture*, TextureInfo> textures; // the renderer's live textures at the present
    // Calls whose renderer could not be told are counted here as well, for instance a blend mode
    // set on a texture made before start().
    int elsewhere = 0;                            // calls on other renderers meanwhile
    int presents = 0;                             // presents so far
};

struct State {
    // Both flags are read without the lock and in relaxed order: they merely decide whether to do
    // the work, and the data itself is reached under the mutex.
    std::atomic<bool> recording{false}; // keep the drawing calls
    std::atomic<bool> following{false}; // follow surfaces and textures to their sources
    std::mutex mutex;
    std::vector<Call> calls;
    std::unordered_map<SDL_Surface*, Origin> surfaces;
    std::unordered_map<SDL_Texture*, TextureInfo> textures;
    // Not reset by start() or stopFollowing(), so the numbers keep rising from one recording to
    // the next.
    std::uint64_t created = 0;
    Frame last; // the calls up to the latest present
};

inline State& state() {
    static State s;
    return s;
}

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

inline void SurfaceDeleter::operator()(SDL_Surface* s) const {
    // Not through the stand-in below: the deleter may run with the lock held.
    static const auto freeSurface = next<void (*)(SDL_Surface*)>("SDL_FreeSurface");
    freeSurface(s);
}

inline void record(Call call) {
    State& s = state();
    if (!s.recording.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(s.mutex);
    // The SDL functions that set up a texture take no renderer, so it is looked up from the
    // texture; otherwise SDL_RenderPresent could not tell which frame the call belongs to. A
    // texture with no entry leaves it null.
    if (!call.renderer && call.texture) {
        auto it = s.textures.find(call.texture);
        if (it != s.textures.end()) call.renderer = it->second.renderer;
    }
    s.calls.push_back(std::move(call));
}

inline Call make(Call::Kind kind, SDL_Renderer* renderer, SDL_Texture* texture = nullptr) {
    Call c;
    c.kind = kind;
    c.renderer = renderer;
    c.texture = texture;
    return c;
}

// Starts afresh: drawing calls are kept and textures followed from now on.
inline void start() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The calls and the last frame go, and with it the count of presents, but the surface and
    // texture maps stay: textures followed earlier are still known after a second start().
    s.calls.clear();
    s.last = Frame{};
    s.following = true;
    s.recording = true;
}

// Stops keeping calls; answers those kept since start() or the last present.
inline std::vector<Call> stop() {
    State& s = state();
    // `following` stays up, so textures made after this are still followed until stopFollowing().
    s.recording = false;
    std::lock_guard lock(s.mutex);
    return std::move(s.calls);
}

inline void stopFollowing() {
    State& s = state();
    s.following = false;
    s.recording = false;
    std::lock_guard lock(s.mutex);
    // The last frame is left alone: it has its own copies of the texture entries, so lastFrame()
    // still answers after this.
    s.surfaces.clear();
    s.textures.clear();
}

// The calls of the latest presented frame and the textures alive then.
inline Frame lastFrame() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // A copy made under the lock, vertices and update pixels included. The texture addresses in it
    // serve as keys; they may be used as textures only while those are alive.
    return s.last;
}

// Makes the calls again, on `onto` when given; textures are mapped through `textures` when given.
// Answers how many calls had a texture it could not map (those are left out).
inline int replay(const std::vector<Call>& calls, SDL_Renderer* onto = nullptr,
                  const std::map<SDL_Texture*, SDL_Texture*>* textures = nullptr) {
    int missing = 0;
    for (const Call& c : calls) {
        SDL_Renderer* r = onto ? onto : c.renderer;
        SDL_Texture* t = c.texture;
        // A null texture passes unmapped, because it has a meaning of its own: the output for
        // SetTarget, plain colour for Geometry.
        if (t && textures) {
            auto it = textures->find(t);
            // A texture destroyed before the present is not in Frame::textures, so calls that used
            // it end here when the map was built from that frame.
            if (it == textures->end()) {
                ++missing;
                continue;
            }
            t = it->second;
        }
        switch (c.kind) {
        case Call::Kind::SetTarget:
            SDL_SetRenderTarget(r, t);
            break;
        case Call::Kind::DrawBlend:
            SDL_SetRenderDrawBlendMode(r, SDL_BlendMode(c.value[0]));
            break;
        case Call::Kind::DrawColor:
            SDL_SetRenderDrawColor(r, Uint8(c.value[0]), Uint8(c.value[1]), Uint8(c.value[2]),
                                   Uint8(c.value[3]));
            break;
        case Call::Kind::Clear:
            SDL_RenderClear(r);
            break;
        case Call::Kind::TextureBlend:
            SDL_SetTextureBlendMode(t, SDL_BlendMode(c.value[0]));
            break;
        case Call::Kind::TextureAlpha:
            SDL_SetTextureAlphaMod(t, Uint8(c.value[0]));
            break;
        case Call::Kind::TextureColor:
            SDL_SetTextureColorMod(t, Uint8(c.value[0]), Uint8(c.value[1]), Uint8(c.value[2]));
            break;
        case Call::Kind::TextureScale:
            SDL_SetTextureScaleMode(t, SDL_ScaleMode(c.value[0]));
            break;
        case Call::Kind::Copy:
            SDL_RenderCopyF(r, t, c.hasRect ? &c.rect : nullptr, c.hasFRect ? &c.frect : nullptr);
            break;
        case Call::Kind::Fill:
            SDL_RenderFillRectF(r, c.hasFRect ? &c.frect : nullptr);
            break;
        case Call::Kind::Line:
            SDL_RenderDrawLineF(r, c.frect.x, c.frect.y, c.frect.w, c.frect.h);
            break;
        case Call::Kind::Geometry:
            // Without indices SDL takes the vertices in order, three to a triangle, so an empty
            // list has to go back as null.
            SDL_RenderGeometry(r, t, c.vertices.data(), int(c.vertices.size()),
                               c.indices.empty() ? nullptr : c.indices.data(), int(c.indices.size()));
            break;
        case Call::Kind::Clip:
            SDL_RenderSetClipRect(r, c.hasRect ? &c.rect : nullptr);
            break;
        case Call::Kind::Update:
            SDL_UpdateTexture(t, c.hasRect ? &c.rect : nullptr, c.pixels.data(), c.pitch);
            break;
        case Call::Kind::Flush:
            SDL_RenderFlush(r);
            break;
        }
    }
    return missing;
}

} // namespace sdltrace

// ------------------------------------------------------------------ the stand-ins

#define SDLTRACE_NEXT(name) static const auto next_##name = sdltrace::next<decltype(&name)>(#name)

extern "C" {

int SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    SDLTRACE_NEXT(SDL_SetRenderTarget);
    sdltrace::record(sdltrace::make(sdltrace::Call::Kind::SetTarget, renderer, texture));
    return next_SDL_SetRenderTarget(renderer, texture);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
    SDLTRACE_NEXT(SDL_SetRenderDrawBlendMode);
    auto c = sdltrace::make(sdltrace::Call::Kind::DrawBlend, renderer);
    c.value[0] = int(mode);
    sdltrace::record(std::move(c));
    return next_SDL_SetRenderDrawBlendMode(renderer, mode);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDLTRACE_NEXT(SDL_SetRenderDrawColor);
    auto c = sdltrace::make(sdltrace::Call::Kind::DrawColor, renderer);
    c.value[0] = r;
    c.value[1] = g;
    c.value[2] = b;
    c.value[3] = a;
    sdltrace::record(std::move(c));
    return next_SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

int SDL_RenderClear(SDL_Renderer* renderer) {
    SDLTRACE_NEXT(SDL_RenderClear);
    sdltrace::record(sdltrace::make(sdltrace::Call::Kind::Clear, renderer));
    return next_SDL_RenderClear(renderer);
}

// The renderer is passed as null and filled in by record().
int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
    SDLTRACE_NEXT(SDL_SetTextureBlendMode);
    auto c = sdltrace::make(sdltrace::Call::Kind::TextureBlend, nullptr, texture);
    c.value[0] = int(mode);
    sdltrace::record(std::move(c));
    return next_SDL_SetTextureBlendMode(texture, mode);
}

int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 alpha) {
    SDLTRACE_NEXT(SDL_SetTextureAlphaMod);
    auto c = sdltrace::make(sdltrace::Call::Kind::TextureAlpha, nullptr, texture);
    c.value[0] = alpha;
    sdltrace::record(std::move(c));
    return next_SDL_SetTextureAlphaMod(texture, alpha);
}

int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
    SDLTRACE_NEXT(SDL_SetTextureColorMod);
    auto c = sdltrace::make(sdltrace::Call::Kind::TextureColor, nullptr, texture);
    c.value[0] = r;
    c.value[1] = g;
    c.value[2] = b;
    sdltrace::record(std::move(c));
    return next_SDL_SetTextureColorMod(texture, r, g, b);
}

int SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
    SDLTRACE_NEXT(SDL_SetTextureScaleMode);
    auto c = sdltrace::make(sdltrace::Call::Kind::TextureScale, nullptr, texture);
    c.value[0] = int(mode);
    sdltrace::record(std::move(c));
    return next_SDL_SetTextureScaleMode(texture, mode);
}

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst) {
    SDLTRACE_NEXT(SDL_RenderCopyF);
    auto c = sdltrace::make(sdltrace::Call::Kind::Copy, renderer, texture);
    if (src) c.rect = *src;
    if (dst) c.frect = *dst;
    c.hasRect = src != nullptr;
    c.hasFRect = dst != nullptr;
    sdltrace::record(std::move(c));
    return next_SDL_RenderCopyF(renderer, texture, src, dst);
}

// A null rectangle fills the whole target, and hasFRect keeps that apart from a rectangle of
// zeros.
int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
    SDLTRACE_NEXT(SDL_RenderFillRectF);
    auto c = sdltrace::make(sdltrace::Call::Kind::Fill, renderer);
    if (rect) c.frect = *rect;
    c.hasFRect = rect != nullptr;
    sdltrace::record(std::move(c));
    return next_SDL_RenderFillRectF(renderer, rect);
}

int SDL_RenderDrawLineF(SDL_Renderer* renderer, float x1, float y1, float x2, float y2) {
    SDLTRACE_NEXT(SDL_RenderDrawLineF);
    auto c = sdltrace::make(sdltrace::Call::Kind::Line, renderer);
    // The second point goes into w and h as it is, not as a difference; replay() hands the four
    // numbers back in the same order.
    c.frect = {x1, y1, x2, y2};
    sdltrace::record(std::move(c));
    return next_SDL_RenderDrawLineF(renderer, x1, y1, x2, y2);
}

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                       int numVertices, const int* indices, int numIndices) {
    SDLTRACE_NEXT(SDL_RenderGeometry);
    // Tested here as well as in record(), so that no vertices are copied while nothing is
    // recorded.
    if (sdltrace::state().recording.load(std::memory_order_relaxed)) {
        auto c = sdltrace::make(sdltrace::Call::Kind::Geometry, renderer, texture);
        c.vertices.assign(vertices, vertices + numVertices);
        if (indices) c.indices.assign(indices, indices + numIndices);
        sdltrace::record(std::move(c));
    }
    return next_SDL_RenderGeometry(renderer, texture, vertices, numVertices, indices, numIndices);
}

int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    SDLTRACE_NEXT(SDL_RenderSetClipRect);
    auto c = sdltrace::make(sdltrace::Call::Kind::Clip, renderer);
    if (rect) c.rect = *rect;
    c.hasRect = rect != nullptr;
    sdltrace::record(std::move(c));
    return next_SDL_RenderSetClipRect(renderer, rect);
}

// With a null rectangle the whole texture is updated, and its height has to be asked of SDL to
// know how many rows to copy. At a pitch of 256 bytes, a rectangle 10 high keeps 2560 bytes and a
// full texture 64 high keeps 16384.
int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    SDLTRACE_NEXT(SDL_UpdateTexture);
    if (sdltrace::state().recording.load(std::memory_order_relaxed)) {
        auto c = sdltrace::make(sdltrace::Call::Kind::Update, nullptr, texture);
        int h = 0;
        if (rect) {
            c.rect = *rect;
            h = rect->h;
        } else {
            SDL_QueryTexture(texture, nullptr, nullptr, nullptr, &h);
        }
        c.hasRect = rect != nullptr;
        c.pitch = pitch;
        const auto* bytes = static_cast<const Uint8*>(pixels);
        c.pixels.assign(bytes, bytes + std::size_t(pitch) * std::size_t(h));
        sdltrace::record(std::move(c));
    }
    return next_SDL_UpdateTexture(texture, rect, pixels, pitch);
}

int SDL_RenderFlush(SDL_Renderer* renderer) {
    SDLTRACE_NEXT(SDL_RenderFlush);
    sdltrace::record(sdltrace::make(sdltrace::Call::Kind::Flush, renderer));
    return next_SDL_RenderFlush(renderer);
}

// Closes a frame. With recording off it changes nothing, so lastFrame() still answers the last
// recorded one after stop().
void SDL_RenderPresent(SDL_Renderer* renderer) {
    SDLTRACE_NEXT(SDL_RenderPresent);
    sdltrace::State& s = sdltrace::state();
    if (s.recording.load(std::memory_order_relaxed)) {
        std::lock_guard lock(s.mutex);
        sdltrace::Frame frame;
        frame.renderer = renderer;
        // Read from the previous frame, so this has to come before `last` is replaced below.
        frame.presents = s.last.presents + 1;
        // Calls for the presented renderer move over in order and the others are merely counted:
        // of 120 calls with 5 on another renderer, 115 go into the frame and `elsewhere` is 5. The
        // list is then emptied, so those 5 do not turn up in a later frame.
        for (auto& c : s.calls) {
            if (c.renderer == renderer)
                frame.calls.push_back(std::move(c));
            else
                ++frame.elsewhere;
        }
        s.calls.clear();
        for (const auto& [t, info] : s.textures)
            if (info.renderer == renderer) frame.textures.emplace(t, info);
        // The scope ends here, and with it the lock, so the real present, which may wait for the
        // display, does not hold up other threads.
        s.last = std::move(frame);
    }
    next_SDL_RenderPresent(renderer);
}

// The texture is made first, because its address is the key of its entry. A surface with a known
// origin needs just that origin; any other is duplicated, as the caller may change or free it
// straight after the upload.
SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDLTRACE_NEXT(SDL_CreateTextureFromSurface);
    SDL_Texture* made = next_SDL_CreateTextureFromSurface(renderer, surface);
    sdltrace::State& s = sdltrace::state();
    if (made && s.following.load(std::memory_order_relaxed)) {
        std::lock_guard lock(s.mutex);
        sdltrace::TextureInfo info;
        info.renderer = renderer;
        info.order = s.created++;
        if (auto it = s.surfaces.find(surface); it != s.surfaces.end()) {
            info.kind = sdltrace::TextureInfo::Kind::Picture;
            info.origin = it->second;
        } else {
            info.kind = sdltrace::TextureInfo::Kind::Pixels;
            info.pixels = sdltrace::SurfacePtr(SDL_DuplicateSurface(surface), sdltrace::SurfaceDeleter{});
        }
        // Assignment rather than insertion, so an older entry at a reused address is replaced.
        s.textures[made] = std::move(info);
    }
    return made;
}

// Whatever is later written to the texture shows up as recorded calls, SDL_UpdateTexture among
// them, not in this entry.
SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    SDLTRACE_NEXT(SDL_CreateTexture);
    SDL_Texture* made = next_SDL_CreateTexture(renderer, format, access, w, h);
    sdltrace::State& s = sdltrace::state();
    if (made && s.following.load(std::memory_order_relaxed)) {
        std::lock_guard lock(s.mutex);
        sdltrace::TextureInfo info;
        info.kind = sdltrace::TextureInfo::Kind::Target;
        info.renderer = renderer;
        info.order = s.created++;
        info.format = format;
        info.access = access;
        info.w = w;
        info.h = h;
        s.textures[made] = std::move(info);
    }
    return made;
}

void SDL_DestroyTexture(SDL_Texture* texture) {
    SDLTRACE_NEXT(SDL_DestroyTexture);
    sdltrace::State& s = sdltrace::state();
    if (s.following.load(std::memory_order_relaxed)) {
        std::lock_guard lock(s.mutex);
        // Erased before SDL frees the texture: afterwards another thread could be given the same
        // address for a new texture, and its entry would be the one lost. SDL_FreeSurface below
        // keeps the same order. Calls already recorded keep the old address.
        s.textures.erase(texture);
    }
    next_SDL_DestroyTexture(texture);
}

void SDL_DestroyRenderer(SDL_Renderer* renderer) {
    SDLTRACE_NEXT(SDL_DestroyRenderer);
    sdltrace::State& s = sdltrace::state();
    if (s.following.load(std::memory_order_relaxed)) {
        std::lock_guard lock(s.mutex);
        std::erase_if(s.textures, [renderer](const auto& e) { return e.second.renderer == renderer; });
    }
    next_SDL_DestroyRenderer(renderer);
}

// The start of a surface's trail: from here the origin passes through conversion and stretching to
// SDL_CreateTextureFromSurface. A load that fails leaves no entry.
SDL_Surface* IMG_Load(const char* file) {
    SDLTRACE_NEXT(IMG_Load);
    SDL_Surface* made = next_IMG_Load(file);
    sdltrace::State& s = sdltrace::state();
    if (made && s.following.load(std::memory_order_relaxed)) {
        std::lock_guard lock(s.mutex);
        s.surfaces[made] = sdltrace::Origin{file, 0, 0};
    }
    return made;
}

SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 format, Uint32 flags) {
    SDLTRACE_NEXT(SDL_ConvertSurfaceFormat);
    SDL_Surface* made = next_SDL_ConvertSurfaceFormat(src, format, flags);
    sdltrace::State& s = sdltrace::state();
    if (made && s.following.load(std::memory_order_relaxed)) {
        std::lock_guard lock(s.mutex);
        // The converted surface takes over the origin while the source keeps its own. If the
        // source has none, neither has the result, and a texture made from it is kept as pixels.
        if (auto it = s.surfaces.find(src); it != s.surfaces.end()) {
            // Copied out first, because the insertion on the next line may rehash the map and
            // invalidate `it`.
            sdltrace::Origin origin = it->second;
            s.surfaces[made] = std::move(origin);
        }
    }
    return made;
}

int SDL_SoftStretchLinear(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst,
                          const SDL_Rect* dstRect) {
    SDLTRACE_NEXT(SDL_SoftStretchLinear);
    const int result = next_SDL_SoftStretchLinear(src, srcRect, dst, dstRect);
    sdltrace::State& s = sdltrace::state();
    if (result == 0 && s.following.load(std::memory_order_relaxed)) {
        std::lock_guard lock(s.mutex);
        auto it = s.surfaces.find(src);
        // An origin can express one stretch of a whole picture onto a whole surface. A 1024 x 512
        // picture stretched to 640 x 360 gets 640 and 360; stretching that result again, or
        // stretching just a part, gives a surface without an origin.
        if (it != s.surfaces.end() && !srcRect && !dstRect && it->second.stretchW == 0) {
            sdltrace::Origin origin = it->second;
            origin.stretchW = dst->w;
            origin.stretchH = dst->h;
            s.surfaces[dst] = std::move(origin);
        } else {
            // The pixels of `dst` have just been overwritten, so an origin it had from before no
            // longer describes them.
            s.surfaces.erase(dst);
        }
    }
    return result;
}

void SDL_FreeSurface(SDL_Surface* surface) {
    SDLTRACE_NEXT(SDL_FreeSurface);
    sdltrace::State& s = sdltrace::state();
    if (surface && s.following.load(std::memory_order_relaxed)) {
        std::lock_guard lock(s.mutex);
        // Without this, a later surface at the same address would pass for the picture file that
        // was loaded here.
        s.surfaces.erase(surface);
    }
    next_SDL_FreeSurface(surface);
}

} // extern "C"

#undef SDLTRACE_NEXT
