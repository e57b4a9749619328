#include "platform/display/DisplayObjectContainer.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <functional>

namespace platform {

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

void DisplayObjectContainer::draw(Renderer& renderer, const Matrix& matrix, float alpha) {
    m_graphics.draw(renderer, matrix, alpha);
}

void DisplayObjectContainer::drawChildren(Renderer& renderer, const Matrix& matrix, float alpha) {
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->render(renderer, matrix, alpha);
}

} // namespace platform
