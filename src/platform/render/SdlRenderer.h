#pragma once
// The Renderer on an SDL_Renderer (hardware or software): uploads textures on first use, draws
// rotated or skewed pictures as two triangles, and keeps a clip stack per render target. Drawing
// into CPU pixels goes through a software renderer of its own on a canvas it keeps.

#include "platform/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

namespace platform {

class SdlRenderer : public Renderer {
public:
    // Does not take ownership of the SDL renderer; it must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return m_renderer; }

    int outputWidth() const override;
    int outputHeight() const override;
    void clear(Color color) override;
    void drawTexture(const Texture& texture, const Rect& src, const Rect& dst, const Matrix& transform,
                     float alpha, bool smoothing) override;
    // Uploads the picture and stretches its kept copy to the size drawn, as a drawing would.
    void prepareTexture(const Texture& texture, const Rect& src, const Rect& dst, const Matrix& transform,
                        bool smoothing) override;
    void fillRect(const Rect& rect, const Matrix& transform, Color color, float alpha) override;
    void drawLine(Point from, Point to, const Matrix& transform, float thickness, Color color,
                  float alpha) override;
    void pushClip(const Rect& outputRect) override;
    void popClip() override;
    Rect clipBounds() const override;
    std::shared_ptr<Texture> createRenderTarget(int width, int height) override;
    // Without alpha on the software renderer, where colours blend onto it several times faster.
    std::shared_ptr<Texture> createOpaqueRenderTarget(int width, int height) override;
    void pushRenderTarget(const std::shared_ptr<Texture>& target) override;
    void popRenderTarget() override;
    SDL_Surface* drawToPixels(int width, int height, const std::function<void(Renderer&)>& draw) override;
    void present() override;
    bool outputIsPixelExact() const override;
    void replaceWith(const Texture& texture) override;
    void texturesLost() override;
    // A layer is three render targets of its size and two pictures of its mask, all kept on this
    // renderer; a frame draws it with two copies. Without render targets there are none.
    std::unique_ptr<MaskedLayer> createMaskedLayer(int width, int height, const Mask& mask) override;
    bool drawIntoMaskedLayer(MaskedLayer& layer, const std::function<void(Renderer&)>& draw) override;
    bool maskedLayerKept(const MaskedLayer& layer) const override;
    void drawMaskedLayer(const MaskedLayer& layer, const Rect& dst, const Matrix& transform,
                         float alpha) override;

    // The SDL texture of a picture for this renderer (uploaded now when needed); nothing on failure.
    SDL_Texture* sdlTexture(const Texture& texture);
    // Whether every pixel of an ARGB8888 picture is opaque: such a picture is copied without blending.
    static bool isOpaque(SDL_Surface* surface);

    // Shared with the textures' backend data so that they can tell whether the renderer still lives.
    struct Core;
    // One picture's copy on this renderer.
    struct Upload;

private:
    // A renderer drawing into CPU pixels: it keeps its copies of the pictures to itself (by picture
    // id), so the window renderer's copies stay where they are, and lets go of the ones unused for
    // a few drawings.
    struct ForPixels {};
    SdlRenderer(SDL_Renderer* renderer, ForPixels);
    void dropUnusedCopies();
    struct PixelCanvas;

    Upload* upload(const Texture& texture);
    std::shared_ptr<Texture> makeTarget(int width, int height, bool opaque);
    struct Layer;
    Layer* ownLayer(const MaskedLayer& layer) const;
    // Copies all of a texture over all of the current target.
    void copyWhole(SDL_Texture* from, int blendMode, std::uint8_t colour);
    void applyClip();
    // A translucent colour over an axis-aligned rectangle of whole pixels, as the copies of a picture
    // of that colour at a constant alpha; false where that would not look the same (the pixels drawn
    // on keep alpha, or the output is scaled) or is no quicker than SDL's own fill.
    bool fillByCopies(const SDL_FRect& rect, Color color, std::uint8_t alpha);
    SDL_Texture* colourTile(Color color);
    // The picture already stretched to dst's size, when it is worth keeping; nothing otherwise.
    SDL_Texture* prescaled(Upload* backend, const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst,
                           bool smoothing);

    SDL_Renderer* m_renderer;
    bool m_software = false; // the CPU renderer: stretching costs every frame
    std::shared_ptr<Core> m_core;
    struct TargetState {
        std::shared_ptr<Texture> target;
        std::vector<Rect> clips;
        bool alphaLess = false; // its pixels have no alpha (nor does anything drawn on them keep any)
    };
    std::vector<TargetState> m_targets; // [0] is the output
    bool m_forPixels = false;
    std::unordered_map<std::uint64_t, std::unique_ptr<Upload>> m_ownUploads; // m_forPixels only
    std::uint64_t m_makingTarget = 0; // the target createRenderTarget is making now
    std::uint64_t m_drawing = 0;      // m_forPixels: the drawing under way, counted
    int m_regionW = 0, m_regionH = 0; // m_forPixels: the part of the canvas drawn on now
    std::unique_ptr<PixelCanvas> m_canvas;
    // While a layer is drawn into: its drawing target, the drawings made on it so far, and whether
    // the first of them was an opaque picture over all of it (then nothing of it is transparent).
    const Texture* m_layerDrawing = nullptr;
    int m_layerDraws = 0;
    bool m_layerOpaque = false;
    void noteLayerDraw(bool opaque, const Rect& outputRect);
};

} // namespace platform
