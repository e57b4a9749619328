/*
 * Turns font families into SDL_ttf fonts and answers measuring and drawing requests with them. A
 * request resolves its family to a file through fileFor, and font() then finds or opens that file
 * at a whole pixel size. Open fonts, file mappings and measured widths are keyed by file path
 * rather than family, so families sharing a file share them. Measurements made at the rounded size
 * are scaled back to the requested one. Fonts read straight from the mapped files, so a mapping
 * has to outlive its fonts.
 */
#include "platform/display/FontLibrary.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr std::size_t MAX_OPEN_FONTS = 48;
// Measured runs kept at most (a few hundred kilobytes); all are let go when it is reached.
constexpr std::size_t MAX_KEPT_WIDTHS = 4096;

// Code point of one UTF-8 character: the bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9. A sequence
// too short for its lead byte falls through to the lead byte itself, and an empty string gives 0.
Uint32 decode(const std::string& ch) {
    const auto* s = reinterpret_cast<const unsigned char*>(ch.data());
    if (ch.empty()) return 0;
    if (s[0] < 0x80 || ch.size() == 1) return s[0];
    if ((s[0] & 0xE0) == 0xC0 && ch.size() >= 2) return ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    if ((s[0] & 0xF0) == 0xE0 && ch.size() >= 3)
        return ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    if (ch.size() >= 4)
        return ((s[0] & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    return s[0];
}

// SDL_ttf takes whole sizes, so 12.4 becomes 12; the floor of 1 also keeps callers from dividing
// by zero.
int pixelSize(float size) {
    return std::max(1, int(std::lround(size)));
}

// Held in a function so that it is built on first use, even by static objects of other sources.
std::mutex& fontsDirMutex() {
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& configuredFontsDir() {
    static std::filesystem::path dir;
    return dir;
}
} // namespace

std::filesystem::path FontLibrary::fontsDir() {
    // The path is returned by value, copied while the lock is held. The mutex is not recursive, so
    // nothing called under it may come back here.
    std::lock_guard lock(fontsDirMutex());
    if (!configuredFontsDir().empty()) return configuredFontsDir();
    return "/usr/share/fonts/truetype/dejavu";
}

void FontLibrary::setFontsDir(std::filesystem::path dir) {
    std::lock_guard lock(fontsDirMutex());
    configuredFontsDir() = std::move(dir);
}

struct FontLibrary::MappedFile {
    void* data = MAP_FAILED;
    std::size_t size = 0;
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        // SDL_RWFromConstMem takes its length as an int, hence the upper limit; mmap refuses a
        // length of zero.
        if (::fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= INT_MAX) {
            size = std::size_t(st.st_size);
            data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data != MAP_FAILED) ::munmap(data, size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
};

FontLibrary::FontLibrary() {
    // These paths are fixed at construction; a later setFontsDir does not move them.
    m_families[LABEL_DEFAULT] = fontsDir() / "DejaVuSans-Bold.ttf";
    m_families[WORD_DEFAULT] = fontsDir() / "DejaVuSerif-Bold.ttf";
    m_families[SERIF_BOLD] = fontsDir() / "DejaVuSerif-Bold.ttf";
}

FontLibrary::~FontLibrary() {
    // The order matters: fonts still read from the mappings, and TTF_Quit must come after the last
    // TTF_CloseFont.
    for (auto& [key, f] : m_fonts)
        TTF_CloseFont(f);
    m_fonts.clear();
    m_files.clear();
    if (m_ttfStarted) TTF_Quit();
}

void FontLibrary::mapFamily(const std::string& family, std::filesystem::path file) {
    m_families[family] = std::move(file);
}

std::filesystem::path FontLibrary::fileFor(const std::string& family) const {
    auto it = m_families.find(family);
    if (it != m_families.end()) return it->second;
    return fontsDir() / "DejaVuSans.ttf";
}

// The library keeps ownership of the result. A later call that opens another font may close it
// when the cache is full, so fetch it anew rather than storing it.
TTF_Font* FontLibrary::font(const std::string& family, int size) {
    const std::string file = fileFor(family).string();
    auto key = std::make_pair(file, size);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    // Started on first need; after a failure the flag stays false and the next call tries again.
    if (!m_ttfStarted) {
        if (TTF_Init() != 0) {
            Log::error("display", std::string("cannot start the font library: ") + TTF_GetError());
            return nullptr;
        }
        m_ttfStarted = true;
    }
    // Fonts are only used inside one call, so dropping them all is safe.
    if (m_fonts.size() >= MAX_OPEN_FONTS) {
        for (auto& [k, f] : m_fonts)
            TTF_CloseFont(f);
        m_fonts.clear();
    }
    // A failed mapping is kept as well, so mapping is tried once per file.
    auto& mapped = m_files[file];
    if (!mapped) mapped = std::make_unique<MappedFile>(file);
    // Read from the file itself where it cannot be mapped (SDL_ttf then says why it cannot be opened).
    TTF_Font* f = mapped->data != MAP_FAILED
                      ? TTF_OpenFontRW(SDL_RWFromConstMem(mapped->data, int(mapped->size)), 1, size)
                      : TTF_OpenFont(file.c_str(), size);
    if (!f) {
        // Later failures of the same file stay silent, though opening is tried again each time.
        if (!m_reported[file]) Log::error("display", "cannot open font " + file + ": " + TTF_GetError());
        m_reported[file] = true;
        return nullptr;
    }
    m_fonts[key] = f;
    return f;
}

float FontLibrary::textWidth(const TextFormat& format, const std::string& utf8) {
    if (utf8.empty()) return 0;
    const int size = pixelSize(format.fontSize);
    // The NUL separators keep keys apart: without them size 1 with run "23" and size 12 with run
    // "3" would read the same.
    std::string key = fileFor(format.fontFamily).string();
    key += '\0';
    key += std::to_string(size);
    key += '\0';
    key += utf8;
    auto known = m_widths.find(key);
    if (known == m_widths.end()) {
        TTF_Font* f = font(format.fontFamily, size);
        // Not remembered, so the run is measured properly once the font opens.
        if (!f) return 0;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, utf8.c_str(), &w, &h);
        // Emptied before the insertion, so that `known` stays valid for the return below.
        if (m_widths.size() >= MAX_KEPT_WIDTHS) m_widths.clear();
        known = m_widths.emplace(std::move(key), w).first;
    }
    // The kept width belongs to the whole size: 60 pixels at size 12 become 62 for a requested
    // 12.4.
    return float(known->second) * format.fontSize / float(size);
}

// Gives one entry per element of characters(), zero where there is no font, so callers can walk
// both lists by the same index.
std::vector<float> FontLibrary::advances(const TextFormat& format, const std::string& utf8) {
    std::vector<float> out;
    TTF_Font* f = font(format.fontFamily, pixelSize(format.fontSize));
    const float k = format.fontSize / float(pixelSize(format.fontSize));
    for (const auto& ch : characters(utf8)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (f) TTF_GlyphMetrics32(f, decode(ch), &minx, &maxx, &miny, &maxy, &advance);
        out.push_back(float(advance) * k);
    }
    return out;
}

float FontLibrary::lineHeight(const TextFormat& format) {
    TTF_Font* f = font(format.fontFamily, pixelSize(format.fontSize));
    if (!f) return format.fontSize * 1.2f;
    return float(TTF_FontLineSkip(f)) * format.fontSize / float(pixelSize(format.fontSize));
}

SDL_Surface* FontLibrary::renderRun(const TextFormat& format, const std::string& utf8, float scale) {
    if (utf8.empty()) return nullptr;
    // The scale goes into the font size instead of stretching the picture: size 10 at scale 1.25
    // is drawn at 13 pixels.
    TTF_Font* f = font(format.fontFamily, pixelSize(format.fontSize * scale));
    if (!f) return nullptr;
    // The colour is packed as 0xRRGGBB. Full alpha here leaves only glyph coverage in the
    // picture's alpha.
    const SDL_Color c{Uint8((format.color >> 16) & 0xFF), Uint8((format.color >> 8) & 0xFF),
                      Uint8(format.color & 0xFF), 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), c);
    if (!s) return nullptr;
    // Callers read pixels as 32-bit words with alpha in the top byte. The returned surface is
    // theirs to free.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

} // namespace platform
