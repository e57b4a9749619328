#pragma once
// A display object with ordered children (drawn first to last, hit last to first) and a drawing of
// its own beneath them.

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    // Adding a child that has a parent moves it (it is removed from the old parent first). Adding
    // the container itself or one of its ancestors is refused with a log line. Index is clamped.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Removing an object that is not a child does nothing and gives nothing.
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();
    // -1 when not a child.
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const std::shared_ptr<DisplayObject>& child) const {
        return getChildIndex(child.get());
    }
    // Moves a child to an index (clamped); does nothing for an object that is not a child.
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    int numChildren() const { return static_cast<int>(m_children.size()); }
    // Nothing for an index out of range.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return m_children; }
    // True for the container itself and anything below it.
    bool contains(const DisplayObject* object) const;

    // When false, a hit anywhere in the subtree targets this container.
    bool mouseChildren() const { return m_mouseChildren; }
    void setMouseChildren(bool enabled) { m_mouseChildren = enabled; }

    Graphics& graphics() { return m_graphics; }
    const Graphics& graphics() const { return m_graphics; }

    Rect localBounds() const override;
    std::shared_ptr<DisplayObject> hitTarget(Point parentPoint) override;
    bool coversPoint(Point parentPoint) const override;

protected:
    void draw(Renderer& renderer, const Matrix& matrix, float alpha) override;
    void drawChildren(Renderer& renderer, const Matrix& matrix, float alpha) override;
    Rect contentBounds() const override { return m_graphics.bounds(); }
    bool hitsContent(Point local) const override { return m_graphics.hits(local); }
    void uniteChildAreas(DrawnArea& area) const override;
    // Called after the child list changed (layouts listen here).
    virtual void childrenChanged() {}

private:
    friend class DisplayObject;
    void setOnStageRecursive(DisplayObject& object, bool onStage);
    void sendStageNotice(const std::shared_ptr<DisplayObject>& object, bool onStage);
    // The children [first, last) that may reach into the clip: all of them, unless the index finds
    // the run of a long row in view.
    std::pair<std::size_t, std::size_t> childrenInView(const Rect& clip, const Matrix& matrix) const;

    std::vector<std::shared_ptr<DisplayObject>> m_children;
    bool m_mouseChildren = true;
    Graphics m_graphics;
    // The children's drawn spans along x, made again when the subtree changes.
    struct ChildSpans;
    mutable std::unique_ptr<ChildSpans> m_spans;
};

} // namespace platform
