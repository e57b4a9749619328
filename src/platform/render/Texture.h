#pragma once
// A picture in memory: CPU pixels (an SDL surface) and/or a backend texture (render targets),
// shared by std::shared_ptr so that it is freed when its last holder lets go. A picture decoded
// from a file may let its CPU pixels go once a renderer holds its copy; they are decoded again
// from the file for whatever reads them later.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct SDL_Surface;

namespace platform {

class Texture {
public:
    // What a renderer needs to know of a picture's alpha: whether every pixel is opaque (then it is
    // copied without blending), and how many rows and columns at its edges hold all of its pixels
    // that are not nearly opaque (a picture drawn smoothed fades out there), or -1 when such pixels
    // lie further in.
    struct Opacity {
        bool opaque = false;
        int edge = -1;
    };
    // Scans ARGB8888 pixels; touches nothing else, so a worker thread may call it.
    static Opacity opacityOf(const SDL_Surface* pixels);

    // What a renderer keeps inside a texture (its uploaded copy); freed with the texture.
    class BackendData {
    public:
        virtual ~BackendData() = default;
    };

    // Takes ownership of the surface (converted to 32-bit ARGB when it is another format).
    static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface);
    // The same for pixels decoded from `file`, which can give them again after releasePixels();
    // `opacity` when it was found already (by the worker that decoded them).
    static std::shared_ptr<Texture> fromFile(SDL_Surface* surface, std::filesystem::path file,
                                             std::optional<Opacity> opacity = std::nullopt);
    // A transparent picture of the given size with CPU pixels.
    static std::shared_ptr<Texture> blank(int width, int height);
    // Decodes a PNG or JPEG file or bytes; nothing (and a log line) when it fails.
    static std::shared_ptr<Texture> loadFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Decodes a file into ARGB8888 pixels owned by the caller, or nothing and the reason. Touches no
    // shared state and logs nothing, so a worker thread may call it.
    static SDL_Surface* decodeFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Starts decoding a file on a worker for a loadFile of the same path that comes later (a picture
    // the first screen needs at once decodes while the window is made). dropDecodedAhead() lets go
    // of the ones never asked for.
    static void decodeAhead(const std::filesystem::path& path);
    static void dropDecodedAhead();
    // Pictures from outside (downloads): one larger than MAX_BYTES_SIDE on a side is refused before it
    // is decoded, from the size its header declares (PNG, JPEG, GIF, BMP), so a small file cannot ask
    // for gigabytes of pixels.
    static constexpr int MAX_BYTES_SIDE = 4096;
    static std::shared_ptr<Texture> loadBytes(const std::string& bytes, std::string* error = nullptr);
    // The width and height a picture file's header declares, if it is of a kind read here.
    static std::optional<std::pair<long, long>> declaredSize(const std::string& bytes);
    // A picture without CPU pixels whose content a renderer draws (render targets). An opaque one
    // is only ever drawn on over opaque ground, so a renderer may keep it without alpha.
    static std::shared_ptr<Texture> renderTarget(int width, int height, bool opaque = false);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint64_t id() const { return m_id; }
    bool isRenderTarget() const { return m_renderTarget; }
    bool isOpaqueTarget() const { return m_renderTarget && m_opaqueTarget; }
    // CPU pixels (ARGB8888) kept in memory; nothing for a render target or after releasePixels().
    SDL_Surface* surface() const { return m_surface; }
    // The file the pixels were decoded from; empty for pictures made in memory.
    const std::filesystem::path& sourceFile() const { return m_file; }
    // Lets the CPU pixels go when they can be decoded again from the file and no drawing on the CPU
    // has read them; answers whether they went.
    bool releasePixels();
    bool pixelsReleased() const { return m_surface == nullptr && !m_file.empty(); }
    // The pixels for an upload: the kept ones, else a fresh decode of the file that goes when the
    // answer does (nothing, and a log line, when the file cannot be read any more).
    std::shared_ptr<SDL_Surface> readPixels() const;
    // The pixels for a drawing on the CPU (composites, snapshots): such a reader comes back, so
    // pixels decoded again for it are kept from then on.
    SDL_Surface* cpuPixels();
    // The opacity of the pixels as they are now: found once per version from `pixels` (these
    // pixels, or the same ones decoded again from the file).
    Opacity opacity(const SDL_Surface* pixels) const;
    // Bumped whenever the CPU pixels change, so that backends upload them again.
    std::uint64_t version() const { return m_version; }
    void markPixelsChanged() { ++m_version; }
    std::size_t byteSize() const { return std::size_t(m_width) * std::size_t(m_height) * 4; }

    BackendData* backend() const { return m_backend.get(); }
    void setBackend(std::unique_ptr<BackendData> data) { m_backend = std::move(data); }

    // Textures alive in the process (tests check that shared pictures are freed).
    static std::size_t liveCount();

private:
    Texture(int width, int height, SDL_Surface* surface, bool renderTarget);
    SDL_Surface* decodeAgain() const;

    int m_width;
    int m_height;
    SDL_Surface* m_surface;
    std::filesystem::path m_file;
    bool m_readOnCpu = false;
    bool m_renderTarget;
    bool m_opaqueTarget = false;
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
    mutable std::optional<std::pair<std::uint64_t, Opacity>> m_opacity; // with the version it holds for
    std::unique_ptr<BackendData> m_backend;
};

} // namespace platform
