#pragma once
// What the display tree draws through: textures, filled rectangles and lines under an affine
// transform, clipping, and off-screen targets. Backends: SdlRenderer and RecordingRenderer;
// PreparingRenderer stands in front of one to make a drawing's pictures ready on it.

#include "platform/render/Geometry.h"
#include "platform/render/Mask.h"
#include "platform/render/Texture.h"

#include <functional>
#include <memory>

struct SDL_Surface;

namespace platform {

class Renderer {
public:
    virtual ~Renderer() = default;

    // Size in pixels of what is drawn on now (the output or the current target).
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    virtual void clear(Color color) = 0;
    // Draws the `src` part of the texture (in its pixels) into `dst`, a rectangle in the space that
    // `transform` maps to the output.
    virtual void drawTexture(const Texture& texture, const Rect& src, const Rect& dst,
                             const Matrix& transform, float alpha, bool smoothing) = 0;
    // Makes ready what drawing the texture so would need (its copy on this renderer, a copy stretched
    // to the size drawn) without drawing it.
    virtual void prepareTexture(const Texture& /*texture*/, const Rect& /*src*/, const Rect& /*dst*/,
                                const Matrix& /*transform*/, bool /*smoothing*/) {}
    // Whether this renderer draws nothing and only makes ready what the drawings it is given need.
    virtual bool preparesOnly() const { return false; }
    virtual void fillRect(const Rect& rect, const Matrix& transform, Color color, float alpha) = 0;
    virtual void drawLine(Point from, Point to, const Matrix& transform, float thickness, Color color,
                          float alpha) = 0;

    // Clipping to an output-space rectangle, intersected with the clip already in force.
    virtual void pushClip(const Rect& outputRect) = 0;
    virtual void popClip() = 0;
    // The part of the output (or of the current target) that a drawing can still reach: the clip in
    // force, else all of it. The display tree leaves out what lies wholly outside.
    virtual Rect clipBounds() const = 0;

    // Off-screen drawing: a target texture made by this renderer, drawn on between push and pop.
    virtual std::shared_ptr<Texture> createRenderTarget(int width, int height) = 0;
    // A target that is only drawn on over opaque ground (a kept frame): a backend may leave out its
    // alpha, which some draw onto faster.
    virtual std::shared_ptr<Texture> createOpaqueRenderTarget(int width, int height) {
        return createRenderTarget(width, height);
    }
    virtual void pushRenderTarget(const std::shared_ptr<Texture>& target) = 0;
    virtual void popRenderTarget() = 0;
    // Runs `draw` on a renderer whose output is a new transparent ARGB8888 picture in CPU memory,
    // and answers that picture (owned by the caller; nothing on failure). The output is never read
    // back from the GPU, so the pipeline does not stall; the pictures drawn need CPU pixels.
    virtual SDL_Surface* drawToPixels(int width, int height, const std::function<void(Renderer&)>& draw) = 0;

    // A masked picture kept by the renderer: a subtree drawn again and again under a mask (a lens
    // moved over a picture) is drawn into it and masked without its pixels coming to the CPU.
    class MaskedLayer {
    public:
        virtual ~MaskedLayer() = default;
    };
    // A width x height layer under `mask` (given in the layer's pixels); nothing where this renderer
    // keeps none (no render targets), and the caller draws into CPU pixels instead.
    virtual std::unique_ptr<MaskedLayer> createMaskedLayer(int /*width*/, int /*height*/,
                                                           const Mask& /*mask*/) {
        return nullptr;
    }
    // Clears the layer and runs `draw` on this renderer, drawing into it; false when that failed.
    virtual bool drawIntoMaskedLayer(MaskedLayer& /*layer*/, const std::function<void(Renderer&)>& /*draw*/) {
        return false;
    }
    // Whether the layer still holds what was last drawn into it: a renderer may lose the pixels of
    // its targets (the device reset them), and a layer of another renderer holds nothing here.
    virtual bool maskedLayerKept(const MaskedLayer& /*layer*/) const { return false; }
    // Draws what the layer holds, masked, into `dst` under an axis-aligned transform.
    virtual void drawMaskedLayer(const MaskedLayer& /*layer*/, const Rect& /*dst*/,
                                 const Matrix& /*transform*/, float /*alpha*/) {}

    virtual void present() {}

    // Whether the output's units are its pixels (no scaling or letterboxing on the way to the
    // window) and targets can be drawn on: a frame kept in a target then shows pixel for pixel.
    virtual bool outputIsPixelExact() const { return false; }
    // Copies a whole picture onto the whole output, its pixels replacing what is there.
    virtual void replaceWith(const Texture& texture) {
        const Rect all{0, 0, float(texture.width()), float(texture.height())};
        drawTexture(texture, all, {0, 0, float(outputWidth()), float(outputHeight())}, Matrix{}, 1.f, false);
    }
    // The device lost every texture made on it (SDL_RENDER_DEVICE_RESET): copies are made again.
    virtual void texturesLost() {}
};

} // namespace platform
