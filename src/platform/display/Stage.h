#pragma once
// The root of the display tree: turns SDL mouse and touch input into pointer events, runs the
// layout passes, draws the tree, and ends each loop turn (objects removed meanwhile are released).

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

union SDL_Event;
struct SDL_Renderer;

namespace platform {

class Renderer;

class Stage : public DisplayObjectContainer {
public:
    static constexpr int DEFAULT_WIDTH = 1024;
    static constexpr int DEFAULT_HEIGHT = 600;

    static std::shared_ptr<Stage> create(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);
    ~Stage() override;

    int stageWidth() const { return m_stageWidth; }
    int stageHeight() const { return m_stageHeight; }
    float width() const override { return float(m_stageWidth); }
    float height() const override { return float(m_stageHeight); }
    void setBackgroundColor(Color c);
    Color backgroundColor() const { return m_background; }

    // Input. Mouse positions are taken as stage coordinates (the renderer's logical size maps the
    // window to the stage); touch positions (0..1) are scaled to the stage size. Returns whether
    // the event was pointer input. Mouse events synthesised from touches are ignored.
    bool handleSdlEvent(const SDL_Event& event);
    // The same for a renderer with a logical size (the runtime's): touch positions are mapped
    // through the renderer's letterboxing into stage coordinates.
    bool handleSdlEvent(const SDL_Event& event, SDL_Renderer* logicalRenderer);
    // The same with the position already mapped to stage coordinates by the caller.
    bool handleSdlEvent(const SDL_Event& event, Point stagePoint);
    // Pointer input in stage coordinates; only one pointer is followed at a time (the first down).
    void pointerDown(Point stagePoint, int pointerId = 0, bool fromTouch = false);
    void pointerMove(Point stagePoint, int pointerId = 0, bool fromTouch = false);
    void pointerUp(Point stagePoint, int pointerId = 0, bool fromTouch = false);

    // The object that takes input at a stage point (the stage itself when nothing else does).
    std::shared_ptr<DisplayObject> objectUnderPoint(Point stagePoint);

    // Layout passes run by layout(), in the order they were added, once per turn.
    [[nodiscard]] Connection onLayout(std::function<void()> pass);
    void layout();
    // Clears to the background colour and draws the tree (the caller presents).
    void render(Renderer& renderer);
    // Whether anything in the tree changed since the last render (an unchanged frame is not drawn).
    bool changedSinceRender() const { return contentRevision() != m_renderedRevision; }
    // The window's drawing: the stage is kept in a frame of its own, where only the parts under
    // what changed since the last frame are drawn again, and the frame is copied whole onto the
    // output. Where a kept frame cannot show pixel for pixel (a scaled output, a background with
    // transparency) or the renderer has no targets, the whole stage is drawn as render() does.
    void renderFrame(Renderer& renderer);
    // While a drawing waits for pictures still decoding: makes the pictures already in ready on the
    // renderer (uploads, stretched copies) without drawing, so that the frame drawn once they are
    // all in has less to do; filtered composites wait for that frame, their layout may still change.
    // Does nothing when the tree is as last prepared or drawn.
    void prepareFrame(Renderer& renderer);
    // The kept frame's pixels are lost or unknown (the renderer's targets or device were reset):
    // the next frame is drawn whole.
    void invalidateFrame();
    // The parts of the output the last renderFrame drew (all of it when it drew everything).
    const std::vector<Rect>& lastRedrawn() const { return m_lastRedrawn; }

    // Whether the stage's frame is being drawn now (not a picture of a subtree).
    static bool drawingFrame();
    // Held while a subtree is drawn into a picture of its own in the middle of a frame.
    struct OffFrame {
        OffFrame();
        ~OffFrame();
        OffFrame(const OffFrame&) = delete;
        OffFrame& operator=(const OffFrame&) = delete;
        bool was;
    };
    // Releases the objects removed from the tree during this turn.
    void endTurn();

    // The renderer used for drawing a subtree into a picture outside the render pass.
    void setRenderer(std::shared_ptr<Renderer> renderer) { m_renderer = std::move(renderer); }
    std::shared_ptr<Renderer> renderer() const { return m_renderer; }
    // Draws source (with its own transform replaced by `matrix`) into a new width x height picture;
    // nothing (and a log line) without a renderer or with an empty size.
    std::shared_ptr<Texture> drawToTexture(DisplayObject& source, int width, int height,
                                           const Matrix& matrix = {});
    static std::shared_ptr<Texture> drawToTexture(Renderer& renderer, DisplayObject& source, int width,
                                                  int height, const Matrix& matrix = {});

    // The object that takes keys and typed text (none: the stage itself takes keys, text goes nowhere).
    void setFocus(const std::shared_ptr<DisplayObject>& object) { m_focus = object; }
    std::shared_ptr<DisplayObject> focus() const { return m_focus.lock(); }

private:
    friend class DisplayObject;
    // The subtree of `object` is to be drawn again where it was drawn last and where it lands now.
    void noteRedraw(DisplayObject& object);
    void forgetRedraws();
    std::vector<Rect> regionsToRedraw(Rect output);
    void drawTree(Renderer& renderer);
    void dispatchKey(const SDL_Event& event);
    Stage(int width, int height);
    void dispatchPointer(const char* type, const std::shared_ptr<DisplayObject>& target, Point stagePoint,
                         bool bubbles, bool fromTouch);
    void updateHover(const std::shared_ptr<DisplayObject>& target, Point stagePoint, bool fromTouch);

    int m_stageWidth;
    int m_stageHeight;
    Color m_background{0, 0, 0, 255};
    std::uint64_t m_renderedRevision = 0;
    std::uint64_t m_preparedRevision = 0;
    std::optional<int> m_pointerId;
    std::weak_ptr<DisplayObject> m_pressTarget;
    std::weak_ptr<DisplayObject> m_focus;
    std::vector<std::weak_ptr<DisplayObject>> m_hoverChain;
    struct LayoutPass {
        std::uint64_t id;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<LayoutPass>> m_layoutPasses;
    std::uint64_t m_nextPassId = 1;
    std::shared_ptr<Stage*> m_self;
    std::shared_ptr<Renderer> m_renderer;
    // The kept frame and what must be drawn again on it.
    std::shared_ptr<Texture> m_frame;
    bool m_redrawAll = true;
    std::vector<Rect> m_dirty;
    std::vector<std::weak_ptr<DisplayObject>> m_redrawn;
    std::vector<Rect> m_lastRedrawn;
};

} // namespace platform
