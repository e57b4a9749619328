#pragma once
// A node of the display tree: its place in the parent (position, scale, rotation), look (alpha,
// visibility, filters, mask), size, input flags, and event dispatch with capture and bubble phases.

#include "platform/events/EventDispatcher.h"
#include "platform/render/Filters.h"
#include "platform/render/Geometry.h"
#include "platform/render/Mask.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DisplayObjectContainer;
class Renderer;
class Stage;
class Texture;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    // Notices sent by the tree. "added"/"removed" bubble; the stage notices go to every object of the
    // subtree that joins or leaves the stage, and do not bubble.
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";

    DisplayObject();
    ~DisplayObject() override;

    float x() const { return m_x; }
    float y() const { return m_y; }
    void setX(float x);
    void setY(float y);
    void setPosition(float x, float y);
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    void setScaleX(float s);
    void setScaleY(float s);
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    // Degrees, clockwise on screen (y grows downwards).
    float rotation() const { return m_rotation; }
    void setRotation(float degrees);
    // Alpha 0 hides the drawing only: the object still takes taps.
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    // Size in the object's own (unscaled) coordinates: the explicit size when one was set, else the
    // measured one. What an explicit size means is up to the class (a picture stretches to it).
    virtual float width() const;
    virtual float height() const;
    virtual void setWidth(float width);
    virtual void setHeight(float height);
    void setSize(float width, float height) {
        setWidth(width);
        setHeight(height);
    }
    bool hasExplicitWidth() const { return m_explicitWidth.has_value(); }
    bool hasExplicitHeight() const { return m_explicitHeight.has_value(); }
    void clearExplicitSize();
    virtual float measuredWidth() const;
    virtual float measuredHeight() const;

    bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool enabled) { m_mouseEnabled = enabled; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    std::shared_ptr<DisplayObjectContainer> parent() const {
        if (!m_parentLink) return nullptr;
        if (auto p = m_parent.lock()) return p;
        return sharedParent();
    }
    // The stage this object is shown on, or nothing while it is off the display.
    std::shared_ptr<Stage> stage() const;
    bool isOnStage() const { return m_onStage; }
    // The top of this object's tree (the stage when on the display).
    std::shared_ptr<DisplayObject> root();

    // Transform from this object's space to the parent's, and to the root's (the stage's).
    Matrix localMatrix() const;
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // Own drawing plus visible children, in this object's space.
    virtual Rect localBounds() const;
    // The box around the bounds seen from targetSpace (nothing: the root's space).
    Rect getBounds(const DisplayObject* targetSpace) const;

    const FilterList& filters() const { return m_filters; }
    void setFilters(FilterList filters);
    void clearFilters() { setFilters({}); }
    const std::optional<Mask>& mask() const { return m_mask; }
    void setMask(std::optional<Mask> mask);
    // What this object's mask shows changes from frame to frame (a magnifier moved by a finger): it is
    // masked on the renderer's side instead of made again in CPU pixels at each change. A masked
    // subtree that stays as it is (a tile's round picture) is cheaper as the one picture made once.
    void setMaskedContentMoves(bool moves) { m_maskedContentMoves = moves; }
    bool maskedContentMoves() const { return m_maskedContentMoves; }
    // Hidden while its pictures come in, and shown as soon as they are (a level's picture area): a
    // drawing that waits for pictures makes it ready too, so that showing it only copies them.
    void setPreparedWhileHidden(bool prepared) { m_preparedWhileHidden = prepared; }
    bool preparedWhileHidden() const { return m_preparedWhileHidden; }

    // Capture (root to parent), target, then bubble (parent to root) when the event bubbles. The path
    // is fixed before the first listener runs and every object on it is kept alive meanwhile.
    bool dispatchEvent(Event& event) override;

    // Draws this object and its subtree. parentMatrix maps the parent's space to the output.
    void render(Renderer& renderer, const Matrix& parentMatrix, float parentAlpha);
    // The object that takes input at a point of the parent's space: the topmost mouse-enabled one,
    // or nothing. A point on a drawing that takes no input goes to its nearest mouse-enabled
    // ancestor, unless an object beneath takes it. Invisible objects and points outside a mask are
    // skipped.
    virtual std::shared_ptr<DisplayObject> hitTarget(Point parentPoint);
    // Whether anything drawn by this subtree covers the point (parent's space), input flags ignored.
    virtual bool coversPoint(Point parentPoint) const;

    // Bumped when anything drawn by this subtree changes (cached filter pictures are remade).
    std::uint64_t contentRevision() const { return m_contentRevision; }

    // What this subtree draws, in its own space: the box its drawings cover (visible children
    // included, a mask's outside left out) and how far its filters reach past that box, in output
    // pixels. Kept until the subtree changes.
    struct DrawnArea {
        Rect box;
        float margin = 0;
    };
    const DrawnArea& drawnArea() const;
    // Whether anything of the subtree, mapped to the output by `matrix`, lands inside `clip`; what
    // cannot be seen there is not drawn at all.
    bool drawsInto(const Rect& clip, const Matrix& matrix) const;
    // The output rectangle the subtree can touch when drawn with `matrix` (its drawn box, its
    // filters' reach and the rounding slack); empty when it draws nothing.
    Rect reachOf(const Matrix& matrix) const;

    // Objects taken off the tree stay alive until the end of the loop turn, so that a listener
    // removing its own target is safe. The stage releases them at the end of each turn (and a
    // deferred call does, for code running without a stage loop).
    static void keepAliveUntilEndOfTurn(std::shared_ptr<DisplayObject> object);
    static void releaseRemovedObjects();

protected:
    // Own drawing (not the children), with the object's full transform and alpha.
    virtual void draw(Renderer& renderer, const Matrix& matrix, float alpha);
    virtual void drawChildren(Renderer&, const Matrix&, float) {}
    // A key for what drawSubtree draws when that follows from data alone (vector commands, no
    // pictures or text): equal keys under the same transform draw the same pixels. A filtered
    // subtree with one finds its kept filtered picture without being drawn first.
    virtual std::optional<std::uint64_t> drawingKey() const { return std::nullopt; }
    // Own drawing's box and hit test, in this object's space.
    virtual Rect contentBounds() const { return {}; }
    // The box the own drawing covers: the content's box, unless the drawing reaches past it.
    virtual Rect drawingBounds() const { return contentBounds(); }
    // Adds the visible children's drawn areas, placed in this object's space (containers).
    virtual void uniteChildAreas(DrawnArea& /*area*/) const {}
    virtual bool hitsContent(Point local) const { return contentBounds().contains(local); }
    // The look of this subtree changed; parents learn it too.
    void invalidateContent();
    // Position, scale, rotation, alpha or visibility changed: the parent's drawing changed.
    void invalidatePlacement();
    // Tells the stage this object is on that the output under its subtree must be drawn again,
    // where it was last drawn and where it lands now.
    void markRedraw();
    // Called on every object of a subtree that joins or leaves a stage, before the notice.
    virtual void onStageChanged(bool /*onStage*/) {}

    std::optional<float> explicitWidth() const { return m_explicitWidth; }
    std::optional<float> explicitHeight() const { return m_explicitHeight; }

private:
    friend class DisplayObjectContainer;
    friend class Stage;

    std::shared_ptr<DisplayObjectContainer> sharedParent() const;
    bool needsComposite(const Matrix& m) const;
    void renderComposite(Renderer& renderer, const Matrix& m, float alpha);
    // A masked subtree drawn into a layer the renderer keeps; false when the renderer keeps none.
    bool renderMaskedLayer(Renderer& renderer, const Matrix& m, float alpha, float scale);
    void drawSubtree(Renderer& renderer, const Matrix& m, float alpha);

    float m_x = 0, m_y = 0;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    float m_alpha = 1;
    bool m_visible = true;
    bool m_mouseEnabled = true;
    bool m_onStage = false;
    std::optional<float> m_explicitWidth;
    std::optional<float> m_explicitHeight;
    std::string m_name;
    // The parent that holds this object. A container may take children before a shared pointer
    // holds it (in its constructor); the weak link is filled in the first time it is asked for once
    // the parent is shared. The parent clears both when it lets go of the child or is destroyed.
    DisplayObjectContainer* m_parentLink = nullptr;
    mutable std::weak_ptr<DisplayObjectContainer> m_parent;
    FilterList m_filters;
    std::optional<Mask> m_mask;
    bool m_maskedContentMoves = false;
    bool m_preparedWhileHidden = false;
    std::uint64_t m_contentRevision = 1;
    mutable DrawnArea m_drawnArea;
    mutable std::uint64_t m_drawnRevision = 0; // the content revision m_drawnArea was made for
    // Where the subtree was last drawn on the stage's kept frame (output pixels), empty before that.
    Rect m_paintedBox;

    // The filtered or masked picture of the subtree, remade when the subtree or the scale changes.
    struct CompositeCache;
    std::unique_ptr<CompositeCache> m_composite;
};

} // namespace platform
