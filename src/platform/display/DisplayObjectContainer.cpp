#include "platform/display/DisplayObjectContainer.h"

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace platform {

// A child's drawn span along x in its parent's space; `reach` is the furthest right of the
// children up to this one, so that the first child reaching into a clip can be searched for.
struct DisplayObjectContainer::ChildSpans {
    std::uint64_t revision = 0;
    bool ordered = false; // lefts never decrease: a strip laid out left to right
    float margin = 0;     // the widest filter reach among the children, in output pixels
    std::vector<float> left;
    std::vector<float> reach;
};

namespace {
// Fewer children are each tested against the clip; an index costs more than it saves.
constexpr std::size_t MIN_INDEXED_CHILDREN = 32;
constexpr float SPAN_SLACK = 2; // output pixels, as for one object's test
} // namespace

DisplayObjectContainer::DisplayObjectContainer() {
    m_graphics.setOnChange([this] { invalidateContent(); });
}

namespace {
// Without notices: the tree is being torn down, and listeners may refer to what is going.
void clearOnStage(DisplayObject& o, const std::function<void(DisplayObject&)>& clearFlag) {
    clearFlag(o);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
        for (auto& k : c->children())
            clearOnStage(*k, clearFlag);
}
} // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children that outlive a destroyed stage are off the display.
    for (auto& c : m_children) {
        c->m_parent.reset();
        c->m_parentLink = nullptr;
        if (c->m_onStage) clearOnStage(*c, [](DisplayObject& o) { o.m_onStage = false; });
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child,
                                                                  int index) {
    if (!child) return nullptr;
    auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
    if (child.get() == this || (asContainer && asContainer->contains(this))) {
        Log::error("display", "cannot add an object to itself or to one of its children");
        return child;
    }
    // Empty while this container is still being constructed: the child keeps a plain link, and the
    // shared one is made when it is first asked for.
    auto self = std::static_pointer_cast<DisplayObjectContainer>(weak_from_this().lock());
    if (DisplayObjectContainer* old = child->m_parentLink) {
        if (old == this) {
            setChildIndex(child, index);
            return child;
        }
        old->removeChild(child.get());
        if (child->m_parentLink) return child; // a removal listener placed it elsewhere
    }
    index = std::clamp(index, 0, numChildren());
    m_children.insert(m_children.begin() + index, child);
    child->m_parentLink = this;
    child->m_parent = self;
    if (isOnStage()) setOnStageRecursive(*child, true);
    invalidateContent();
    childrenChanged();

    Event added(ADDED, true);
    child->dispatchEvent(added);
    if (isOnStage() && child->m_parentLink == this) sendStageNotice(child, true);
    return child;
}

std::shared_ptr<DisplayObject>
DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child) {
    return removeChild(child.get());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    const int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    std::shared_ptr<DisplayObject> child = m_children[std::size_t(index)];
    // Kept until the end of the turn: the caller may be one of the child's own listeners.
    keepAliveUntilEndOfTurn(child);

    Event removed(REMOVED, true);
    child->dispatchEvent(removed);
    if (child->m_parentLink == this && isOnStage()) sendStageNotice(child, false);

    // Listeners may have moved or removed it meanwhile.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end() || child->m_parentLink != this) return child;
    m_children.erase(it);
    child->m_parent.reset();
    child->m_parentLink = nullptr;
    if (child->isOnStage()) setOnStageRecursive(*child, false);
    invalidateContent();
    childrenChanged();
    return child;
}

void DisplayObjectContainer::removeChildren() {
    while (!m_children.empty()) {
        const std::size_t before = m_children.size();
        removeChildAt(numChildren() - 1);
        if (m_children.size() >= before) break; // a listener keeps putting children back
    }
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child) return int(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    const int from = getChildIndex(child.get());
    if (from < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index) return;
    m_children.erase(m_children.begin() + from);
    m_children.insert(m_children.begin() + index, child);
    invalidateContent();
    childrenChanged();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return m_children[std::size_t(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : m_children)
        if (c->name() == name) return c;
    return nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* node = object; node; node = node->m_parentLink)
        if (node == this) return true;
    return false;
}

void DisplayObjectContainer::setOnStageRecursive(DisplayObject& object, bool onStage) {
    object.m_onStage = onStage;
    object.onStageChanged(onStage);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&object)) {
        auto kids = c->m_children;
        for (auto& k : kids)
            setOnStageRecursive(*k, onStage);
    }
}

void DisplayObjectContainer::sendStageNotice(const std::shared_ptr<DisplayObject>& object, bool onStage) {
    // Everyone in the subtree as it stands now, parents before children.
    std::vector<std::shared_ptr<DisplayObject>> all{object};
    for (std::size_t i = 0; i < all.size(); ++i)
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(all[i].get()))
            all.insert(all.end(), c->m_children.begin(), c->m_children.end());
    auto* top = dynamic_cast<DisplayObjectContainer*>(object.get());
    for (auto& o : all) {
        // Skip objects that a listener took off the stage or out of the subtree meanwhile.
        if (!o->isOnStage()) continue;
        if (o != object && (!top || !top->contains(o.get()))) continue;
        Event notice(onStage ? ADDED_TO_STAGE : REMOVED_FROM_STAGE, false);
        o->dispatchEvent(notice);
    }
}

Rect DisplayObjectContainer::localBounds() const {
    Rect r = contentBounds();
    for (const auto& c : m_children) {
        if (!c->visible()) continue;
        Rect childLocal = c->localBounds();
        if (childLocal.width == 0 && childLocal.height == 0) continue;
        r = r.united(c->localMatrix().mapRect(childLocal));
    }
    return r;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::hitTarget(Point parentPoint) {
    if (!visible()) return nullptr;
    const Matrix lm = localMatrix();
    if (!lm.isInvertible()) return nullptr;
    const Point local = lm.inverted().apply(parentPoint);
    if (mask() && !mask()->contains(local)) return nullptr;
    if (m_mouseChildren)
        for (std::size_t i = m_children.size(); i-- > 0;)
            if (auto hit = m_children[i]->hitTarget(local)) return hit;
    if (!mouseEnabled()) return nullptr;
    // Nothing inside takes the tap: a drawing of a child that takes no taps (a picture, a label)
    // still makes it land here, the nearest object that does. A disabled child lets siblings beneath
    // take the tap first.
    if (hitsContent(local)) return weak_from_this().lock();
    for (std::size_t i = m_children.size(); i-- > 0;)
        if (m_children[i]->coversPoint(local)) return weak_from_this().lock();
    return nullptr;
}

bool DisplayObjectContainer::coversPoint(Point parentPoint) const {
    if (!visible()) return false;
    const Matrix lm = localMatrix();
    if (!lm.isInvertible()) return false;
    const Point local = lm.inverted().apply(parentPoint);
    if (mask() && !mask()->contains(local)) return false;
    if (hitsContent(local)) return true;
    for (const auto& c : m_children)
        if (c->coversPoint(local)) return true;
    return false;
}

void DisplayObjectContainer::uniteChildAreas(DrawnArea& area) const {
    for (const auto& c : m_children) {
        if (!c->visible() || c->alpha() <= 0) continue;
        const DrawnArea& child = c->drawnArea();
        if (child.box.isEmpty()) continue;
        area.box = area.box.united(c->localMatrix().mapRect(child.box));
        area.margin = std::max(area.margin, child.margin);
    }
}

std::pair<std::size_t, std::size_t> DisplayObjectContainer::childrenInView(const Rect& clip,
                                                                           const Matrix& matrix) const {
    const std::size_t n = m_children.size();
    if (n < MIN_INDEXED_CHILDREN || !matrix.isAxisAligned()) return {0, n};
    if (!m_spans) m_spans = std::make_unique<ChildSpans>();
    ChildSpans& spans = *m_spans;
    if (spans.revision != contentRevision()) {
        spans.revision = contentRevision();
        spans.ordered = true;
        spans.margin = 0;
        spans.left.assign(n, 0);
        spans.reach.assign(n, 0);
        float left = -std::numeric_limits<float>::infinity();
        float reach = -std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < n; ++i) {
            const auto& c = m_children[i];
            const DrawnArea& area = c->drawnArea();
            // What draws nothing keeps the order and reaches nowhere.
            if (c->visible() && c->alpha() > 0 && !area.box.isEmpty()) {
                const Rect box = c->localMatrix().mapRect(area.box);
                spans.ordered = spans.ordered && box.x >= left;
                left = box.x;
                reach = std::max(reach, box.right());
                spans.margin = std::max(spans.margin, area.margin);
            }
            spans.left[i] = left;
            spans.reach[i] = reach;
        }
    }
    if (!spans.ordered) return {0, n};
    // The clip in this container's space, widened by what may reach into it from outside.
    const float pad = spans.margin + SPAN_SLACK;
    const Rect view =
        matrix.inverted().mapRect({clip.x - pad, clip.y - pad, clip.width + 2 * pad, clip.height + 2 * pad});
    const auto first = std::upper_bound(spans.reach.begin(), spans.reach.end(), view.x) - spans.reach.begin();
    const auto last =
        std::upper_bound(spans.left.begin(), spans.left.end(), view.right()) - spans.left.begin();
    return {std::size_t(first), std::max(std::size_t(first), std::size_t(last))};
}

void DisplayObjectContainer::draw(Renderer& renderer, const Matrix& matrix, float alpha) {
    m_graphics.draw(renderer, matrix, alpha);
}

void DisplayObjectContainer::drawChildren(Renderer& renderer, const Matrix& matrix, float alpha) {
    // Each child still tests itself against the clip; a long row is only walked where it is in view.
    const auto [first, last] = childrenInView(renderer.clipBounds(), matrix);
    for (std::size_t i = first; i < last && i < m_children.size(); ++i)
        m_children[i]->render(renderer, matrix, alpha);
}

} // namespace platform
