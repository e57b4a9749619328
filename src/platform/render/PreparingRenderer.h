#pragma once
// A drawing that puts nothing on the output: every picture it is given is made ready on the
// renderer it stands for (uploaded, stretched to the size drawn), so that drawing the same tree for
// real later only copies. The display tree leaves its filtered composites out of such a drawing.
// A drawing that waits for pictures still decoding does this with the ones already in.

#include "platform/render/Renderer.h"

#include <vector>

namespace platform {

class PreparingRenderer : public Renderer {
public:
    explicit PreparingRenderer(Renderer& target) : m_target(target) {}

    int outputWidth() const override { return m_target.outputWidth(); }
    int outputHeight() const override { return m_target.outputHeight(); }
    void clear(Color) override {}
    void drawTexture(const Texture& texture, const Rect& src, const Rect& dst, const Matrix& transform,
                     float alpha, bool smoothing) override;
    bool preparesOnly() const override { return true; }
    void fillRect(const Rect&, const Matrix&, Color, float) override {}
    void drawLine(Point, Point, const Matrix&, float, Color, float) override {}
    void pushClip(const Rect& outputRect) override;
    void popClip() override;
    Rect clipBounds() const override;
    std::shared_ptr<Texture> createRenderTarget(int width, int height) override {
        return m_target.createRenderTarget(width, height);
    }
    std::shared_ptr<Texture> createOpaqueRenderTarget(int width, int height) override {
        return m_target.createOpaqueRenderTarget(width, height);
    }
    // Nothing is drawn into targets either: what a target would hold is made when it is drawn.
    void pushRenderTarget(const std::shared_ptr<Texture>&) override {}
    void popRenderTarget() override {}
    // A drawing into CPU pixels is its own output: it is made for real.
    SDL_Surface* drawToPixels(int width, int height, const std::function<void(Renderer&)>& draw) override {
        return m_target.drawToPixels(width, height, draw);
    }

private:
    Renderer& m_target;
    std::vector<Rect> m_clips;
};

} // namespace platform
