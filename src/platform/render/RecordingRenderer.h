#pragma once
// A renderer that draws nothing and records every call, so that tests can check what the display
// tree drew, where, and in which order.

#include "platform/render/Renderer.h"

#include <string>
#include <vector>

namespace platform {

class RecordingRenderer : public Renderer {
public:
    struct Call {
        enum class Kind { Clear, Texture, FillRect, Line, PushClip, PopClip, PushTarget, PopTarget };
        Kind kind = Kind::Clear;
        std::uint64_t textureId = 0; // Texture: the texture drawn; PushTarget: the target
        Rect src;
        Rect dst; // Texture, FillRect: as given; PushClip: the clip in output space
        Matrix transform;
        Rect outputRect; // Texture, FillRect: the box covered on the output
        float alpha = 1;
        bool smoothing = false;
        Color color;
        Point from, to;
        float thickness = 0;
        int targetDepth = 0; // 0 = the output
    };

    explicit RecordingRenderer(int width = 1024, int height = 600) : m_width(width), m_height(height) {}

    int outputWidth() const override;
    int outputHeight() const override;
    void clear(Color color) override;
    void drawTexture(const Texture& texture, const Rect& src, const Rect& dst, const Matrix& transform,
                     float alpha, bool smoothing) override;
    void fillRect(const Rect& rect, const Matrix& transform, Color color, float alpha) override;
    void drawLine(Point from, Point to, const Matrix& transform, float thickness, Color color,
                  float alpha) override;
    void pushClip(const Rect& outputRect) override;
    void popClip() override;
    Rect clipBounds() const override;
    std::shared_ptr<Texture> createRenderTarget(int width, int height) override;
    void pushRenderTarget(const std::shared_ptr<Texture>& target) override;
    void popRenderTarget() override;
    // Records the drawing as done into an off-screen target (a push, the calls, a pop) and answers
    // a transparent picture.
    SDL_Surface* drawToPixels(int width, int height, const std::function<void(Renderer&)>& draw) override;

    const std::vector<Call>& calls() const { return m_calls; }
    std::vector<Call> callsOf(Call::Kind kind) const;
    // Texture draws on the output itself (not into off-screen targets).
    std::vector<Call> outputTextureDraws() const;
    void reset() { m_calls.clear(); }

private:
    int m_width;
    int m_height;
    std::vector<Call> m_calls;
    // One clip stack per target, [0] the output's: a target's drawing has its own coordinates.
    std::vector<std::vector<Rect>> m_clips{1};
    std::vector<std::shared_ptr<Texture>> m_targets;
};

} // namespace platform
