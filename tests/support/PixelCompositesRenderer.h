#pragma once
// Draws through an SdlRenderer on the same SDL renderer but keeps no masked layers: every masked
// subtree is made in CPU pixels and masked there. The reference for what masked drawing on the
// renderer's side must look like, and the path a renderer without render targets takes.

#include "platform/render/SdlRenderer.h"

#include <functional>
#include <memory>

namespace platform::test {

class PixelCompositesRenderer : public Renderer {
public:
    explicit PixelCompositesRenderer(SdlRenderer& inner) : m_inner(inner) {}

    int outputWidth() const override { return m_inner.outputWidth(); }
    int outputHeight() const override { return m_inner.outputHeight(); }
    void clear(Color color) override { m_inner.clear(color); }
    void drawTexture(const Texture& texture, const Rect& src, const Rect& dst, const Matrix& transform,
                     float alpha, bool smoothing) override {
        m_inner.drawTexture(texture, src, dst, transform, alpha, smoothing);
    }
    void fillRect(const Rect& rect, const Matrix& transform, Color color, float alpha) override {
        m_inner.fillRect(rect, transform, color, alpha);
    }
    void drawLine(Point from, Point to, const Matrix& transform, float thickness, Color color,
                  float alpha) override {
        m_inner.drawLine(from, to, transform, thickness, color, alpha);
    }
    void pushClip(const Rect& outputRect) override { m_inner.pushClip(outputRect); }
    void popClip() override { m_inner.popClip(); }
    Rect clipBounds() const override { return m_inner.clipBounds(); }
    std::shared_ptr<Texture> createRenderTarget(int width, int height) override {
        return m_inner.createRenderTarget(width, height);
    }
    void pushRenderTarget(const std::shared_ptr<Texture>& target) override {
        m_inner.pushRenderTarget(target);
    }
    void popRenderTarget() override { m_inner.popRenderTarget(); }
    SDL_Surface* drawToPixels(int width, int height, const std::function<void(Renderer&)>& draw) override {
        return m_inner.drawToPixels(width, height, draw);
    }
    void present() override { m_inner.present(); }

private:
    SdlRenderer& m_inner;
};

} // namespace platform::test
