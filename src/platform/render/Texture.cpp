#include "platform/render/Texture.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {
std::uint64_t s_nextId = 1;
std::size_t s_live = 0;

// A decode under way on its own SDL thread (so that SDL's per-thread error text is freed with it).
struct DecodeAhead {
    std::filesystem::path path;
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
    if (d->thread)
        SDL_WaitThread(d->thread, nullptr);
    else
        d->pixels = Texture::decodeFile(d->path, &d->error); // no thread was given: decode now
    d->thread = nullptr;
    return d;
}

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
    m_backend.reset();
    if (m_surface) SDL_FreeSurface(m_surface);
    --s_live;
}

std::size_t Texture::liveCount() {
    return s_live;
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface) {
    surface = toArgb(surface);
    if (!surface) return nullptr;
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return std::shared_ptr<Texture>(new Texture(surface->w, surface->h, surface, false));
}

std::shared_ptr<Texture> Texture::blank(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    return fromSurface(s);
}

std::shared_ptr<Texture> Texture::renderTarget(int width, int height) {
    return std::shared_ptr<Texture>(new Texture(std::max(width, 1), std::max(height, 1), nullptr, true));
}

SDL_Surface* Texture::decodeFile(const std::filesystem::path& path, std::string* error) {
    SDL_Surface* s = toArgb(IMG_Load(path.string().c_str()));
    if (!s && error) *error = std::string("cannot read picture ") + path.string() + ": " + IMG_GetError();
    return s;
}

void Texture::decodeAhead(const std::filesystem::path& path) {
    auto& map = decodingAhead();
    const std::string key = path.lexically_normal().string();
    if (map.count(key)) return;
    auto d = std::make_unique<DecodeAhead>();
    d->path = path;
    d->thread = SDL_CreateThread(&decodeAheadMain, "decode-ahead", d.get());
    map.emplace(key, std::move(d));
}

void Texture::dropDecodedAhead() {
    for (auto& [key, d] : decodingAhead()) {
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
    return fromSurface(s);
}

std::shared_ptr<Texture> Texture::loadBytes(const std::string& bytes, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        std::string why = std::string("cannot decode picture: ") + IMG_GetError();
        Log::warning("render", why);
        if (error) *error = why;
        return nullptr;
    }
    return fromSurface(s);
}

} // namespace platform
