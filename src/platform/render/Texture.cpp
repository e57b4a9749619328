/*
 * Holds pictures as ARGB8888 SDL surfaces and turns files, byte strings and blank areas into
 * Texture objects. Surfaces from every loading route pass through toArgb and end in fromSurface,
 * which hands them to the new object. A file can be decoded early on its own thread; loadFile then
 * collects that result from a shared map instead of decoding again. A picture that knows its file
 * can give up its pixels and decode them anew when they are asked for. Opacity is worked out by
 * scanning the alpha bytes and remembered per version of the pixels.
 */
#include "platform/render/Texture.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {
// Ids start at 1 and only count up, so 0 can stand for no picture. Neither counter is locked: the
// decoding threads make surfaces only, and Texture objects are built from those later.
std::uint64_t s_nextId = 1;
std::size_t s_live = 0;

// A decode under way on its own SDL thread (so that SDL's per-thread error text is freed with it).
struct DecodeAhead {
    std::filesystem::path path;
    // Belongs to the decoding thread, as does the error text, until finish has waited for that
    // thread; reading either earlier would be a race.
    SDL_Surface* pixels = nullptr;
    std::string error;
    SDL_Thread* thread = nullptr;
};
// By normalised path; only the loop thread touches the map.
std::unordered_map<std::string, std::unique_ptr<DecodeAhead>>& decodingAhead() {
    static std::unordered_map<std::string, std::unique_ptr<DecodeAhead>> map;
    return map;
}

int decodeAheadMain(void* data) {
    auto* d = static_cast<DecodeAhead*>(data);
    d->pixels = Texture::decodeFile(d->path, &d->error);
    return 0;
}

// Waits for the decode and hands its pixels over.
std::unique_ptr<DecodeAhead> finish(std::unique_ptr<DecodeAhead> d) {
    // The wait is what makes the pixels and error readable here. Moving the unique_ptr is harmless
    // to the thread, since the struct it points at keeps its address.
    if (d->thread)
        SDL_WaitThread(d->thread, nullptr);
    else
        d->pixels = Texture::decodeFile(d->path, &d->error); // no thread was given: decode now
    d->thread = nullptr;
    return d;
}

// Takes over the surface passed in: it comes back unchanged, or is freed once converted. When the
// conversion fails the result is null and the input is gone as well, so callers must not touch
// their old pointer.
SDL_Surface* toArgb(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}
} // namespace

Texture::Texture(int width, int height, SDL_Surface* surface, bool renderTarget)
    : m_width(width), m_height(height), m_surface(surface), m_renderTarget(renderTarget), m_id(s_nextId++) {
    ++s_live;
}

Texture::~Texture() {
    // Members are destroyed only after this body, so without the explicit reset the backend data
    // would outlive the surface and the live count.
    m_backend.reset();
    if (m_surface) SDL_FreeSurface(m_surface);
    --s_live;
}

std::size_t Texture::liveCount() {
    return s_live;
}

// Owns the surface from the call on, even when null is returned.
std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface) {
    surface = toArgb(surface);
    if (!surface) return nullptr;
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return std::shared_ptr<Texture>(new Texture(surface->w, surface->h, surface, false));
}

std::shared_ptr<Texture> Texture::fromFile(SDL_Surface* surface, std::filesystem::path file,
                                           std::optional<Opacity> opacity) {
    auto texture = fromSurface(surface);
    if (!texture) return nullptr;
    texture->m_file = std::move(file);
    // The opacity is stored beside the current version, so it stops counting as soon as the
    // version moves on.
    if (opacity) texture->m_opacity.emplace(texture->m_version, *opacity);
    return texture;
}

namespace {
// How many pixels in from the border see-through pixels may lie before edge gives up and becomes
// -1.
constexpr int MAX_OPAQUE_EDGE = 2;
// Pictures drawn into pixels come out a level or two short of opaque where things were blended over
// opaque ground; taken as opaque under a mask, they are off by as little.
constexpr Uint32 NEARLY_OPAQUE = 253;
} // namespace

// Opaque is strict while edge is lenient: one pixel of alpha 254 clears opaque but leaves edge at
// 0. Null surfaces, other formats and surfaces that need locking get the default answer,
// unscanned.
Texture::Opacity Texture::opacityOf(const SDL_Surface* s) {
    Opacity out;
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return out;
    bool opaque = true;
    int edge = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 a = row[x] >> 24;
            if (a == 0xFF) continue;
            opaque = false;
            if (a >= NEARLY_OPAQUE || edge < 0) continue;
            // Depth counted from the nearest border, starting at 1. In a 10 x 10 picture, pixel
            // (1, 5) gives min(1, 5, 8, 4) + 1 = 2, still an edge; pixel (2, 5) gives 3 and turns
            // edge to -1 for good.
            const int in = std::min({x, y, s->w - 1 - x, s->h - 1 - y}) + 1;
            if (in > edge && (edge = in) > MAX_OPAQUE_EDGE) edge = -1;
        }
        if (!opaque && edge < 0) break; // nothing more to learn
    }
    out.opaque = opaque;
    out.edge = edge;
    return out;
}

// The first answer for a version stands, whatever pixels later calls pass.
Texture::Opacity Texture::opacity(const SDL_Surface* pixels) const {
    if (m_opacity && m_opacity->first == m_version) return m_opacity->second;
    const Opacity found = opacityOf(pixels);
    m_opacity.emplace(m_version, found);
    return found;
}

bool Texture::releasePixels() {
    // Pixels go only if the file can bring them back and cpuPixels was never called, because that
    // call hands out a bare pointer to them.
    if (!m_surface || m_file.empty() || m_readOnCpu) return false;
    SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    return true;
}

SDL_Surface* Texture::decodeAgain() const {
    std::string why;
    SDL_Surface* s = decodeFile(m_file, &why);
    if (!s) {
        Log::warning("render", why);
        return nullptr;
    }
    // A file changed on disk since must not draw out of bounds.
    if (s->w != m_width || s->h != m_height) {
        Log::warning("render", "picture " + m_file.string() + " changed its size since it was first read");
        SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

// The result either borrows the kept surface, with a deleter that does nothing, or owns a fresh
// decode that is not stored. A borrowed one is good only while this texture keeps its pixels.
std::shared_ptr<SDL_Surface> Texture::readPixels() const {
    if (m_surface) return std::shared_ptr<SDL_Surface>(m_surface, [](SDL_Surface*) {});
    if (m_file.empty()) return nullptr;
    SDL_Surface* s = decodeAgain();
    return s ? std::shared_ptr<SDL_Surface>(s, &SDL_FreeSurface) : nullptr;
}

SDL_Surface* Texture::cpuPixels() {
    // Set before decoding and not cleared here, so releasePixels leaves the surface alone from now
    // on. After a failed decode the next call tries again.
    m_readOnCpu = true;
    if (!m_surface && !m_file.empty()) m_surface = decodeAgain();
    return m_surface;
}

std::shared_ptr<Texture> Texture::blank(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    return fromSurface(s);
}

// Has neither surface nor file, so readPixels and cpuPixels give null for it.
std::shared_ptr<Texture> Texture::renderTarget(int width, int height, bool opaque) {
    std::shared_ptr<Texture> target(new Texture(std::max(width, 1), std::max(height, 1), nullptr, true));
    target->m_opaqueTarget = opaque;
    return target;
}

SDL_Surface* Texture::decodeFile(const std::filesystem::path& path, std::string* error) {
    SDL_Surface* s = toArgb(IMG_Load(path.string().c_str()));
    // SDL keeps its error text per thread, so it is copied into the string on the thread where the
    // decode failed.
    if (!s && error) *error = std::string("cannot read picture ") + path.string() + ": " + IMG_GetError();
    return s;
}

void Texture::decodeAhead(const std::filesystem::path& path) {
    auto& map = decodingAhead();
    // Normalising is purely textual: "ui/../art/a.png" and "art/a.png" share one entry. loadFile
    // must build its key the same way to find it.
    const std::string key = path.lexically_normal().string();
    if (map.count(key)) return;
    auto d = std::make_unique<DecodeAhead>();
    d->path = path;
    // If no thread can be made this is null, and the entry still goes into the map; finish then
    // decodes when it is collected.
    d->thread = SDL_CreateThread(&decodeAheadMain, "decode-ahead", d.get());
    map.emplace(key, std::move(d));
}

void Texture::dropDecodedAhead() {
    for (auto& [key, d] : decodingAhead()) {
        // Each thread must be waited for before its entry dies, as it writes into it. The emptied
        // pointers stay in the map until the clear below.
        auto done = finish(std::move(d));
        if (done->pixels) SDL_FreeSurface(done->pixels);
    }
    decodingAhead().clear();
}

std::shared_ptr<Texture> Texture::loadFile(const std::filesystem::path& path, std::string* error) {
    std::string why;
    SDL_Surface* s = nullptr;
    auto& ahead = decodingAhead();
    if (auto it = ahead.find(path.lexically_normal().string()); it != ahead.end()) {
        auto d = finish(std::move(it->second));
        // A result is handed out once; loading the same path again decodes afresh.
        ahead.erase(it);
        s = d->pixels;
        why = std::move(d->error);
    } else {
        s = decodeFile(path, &why);
    }
    if (!s) {
        Log::warning("render", why);
        if (error) *error = why;
        return nullptr;
    }
    return fromFile(s, path);
}

// Reads only the header bytes, each behind a length check, and gives width then height. Nothing is
// returned for kinds it does not know or headers cut short.
std::optional<std::pair<long, long>> Texture::declaredSize(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const auto be16 = [b](std::size_t i) { return long(b[i]) << 8 | long(b[i + 1]); };
    const auto be32 = [b](std::size_t i) {
        return long(b[i]) << 24 | long(b[i + 1]) << 16 | long(b[i + 2]) << 8 | long(b[i + 3]);
    };
    const auto le16 = [b](std::size_t i) { return long(b[i]) | long(b[i + 1]) << 8; };
    const auto le32 = [b](std::size_t i) {
        return static_cast<long>(
            static_cast<std::int32_t>(std::uint32_t(b[i]) | std::uint32_t(b[i + 1]) << 8 |
                                      std::uint32_t(b[i + 2]) << 16 | std::uint32_t(b[i + 3]) << 24));
    };
    if (n >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && bytes.compare(12, 4, "IHDR") == 0)
        return std::make_pair(be32(16), be32(20));
    if (n >= 10 && (bytes.compare(0, 6, "GIF87a") == 0 || bytes.compare(0, 6, "GIF89a") == 0))
        return std::make_pair(le16(6), le16(8));
    if (n >= 26 && bytes.compare(0, 2, "BM") == 0) {
        // A negative height marks rows stored top-down, which is why le32 keeps the sign: -480 is
        // reported as 480.
        const long h = le32(22);
        return std::make_pair(le32(18), h < 0 ? -h : h);
    }
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // Walk the segments to the first frame header.
        std::size_t i = 2;
        while (i + 4 <= n) {
            if (b[i] != 0xFF) return std::nullopt;
            const unsigned char marker = b[i + 1];
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            // These markers stand alone with no length field, so only their two bytes are skipped.
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
                i += 2;
                continue;
            }
            const std::size_t length = std::size_t(be16(i + 2));
            const bool frame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (i + 9 > n) return std::nullopt;
                // After marker, length and one precision byte the height comes first, at i + 5,
                // then the width at i + 7; the pair swaps them.
                return std::make_pair(be16(i + 7), be16(i + 5));
            }
            // The length counts its own two bytes, so a smaller value is malformed. With i = 2 and
            // length 16 the next marker is at 20.
            if (length < 2) return std::nullopt;
            i += 2 + length;
        }
    }
    return std::nullopt;
}

std::shared_ptr<Texture> Texture::loadBytes(const std::string& bytes, std::string* error) {
    const auto fail = [error](const std::string& why) -> std::shared_ptr<Texture> {
        Log::warning("render", why);
        if (error) *error = why;
        return nullptr;
    };
    const auto tooLarge = [](long w, long h) { return w > MAX_BYTES_SIDE || h > MAX_BYTES_SIDE; };
    // Checked before decoding, so an oversized picture is refused without allocating its pixels. A
    // side of exactly MAX_BYTES_SIDE passes.
    if (auto size = declaredSize(bytes); size && tooLarge(size->first, size->second))
        return fail("picture refused: it declares " + std::to_string(size->first) + " x " +
                    std::to_string(size->second) + " pixels (at most " + std::to_string(MAX_BYTES_SIDE) +
                    " a side)");
    // SDL reads straight from the string without copying, so bytes must last until the decode
    // returns; the 1 below makes the loader close the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) return fail(std::string("cannot decode picture: ") + IMG_GetError());
    // A kind whose header is not read above is checked once decoded.
    if (tooLarge(s->w, s->h)) {
        const std::string why = "picture refused: " + std::to_string(s->w) + " x " + std::to_string(s->h) +
                                " pixels (at most " + std::to_string(MAX_BYTES_SIDE) + " a side)";
        SDL_FreeSurface(s);
        return fail(why);
    }
    // No file is recorded, so releasePixels will refuse to drop these pixels.
    return fromSurface(s);
}

} // namespace platform
