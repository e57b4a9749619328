/*
 * Shows popups in a layer of their own, kept on top of the stage, and tracks each by an entry in
 * opening order. Closing takes two steps: the entry is marked and the popup stops taking taps at
 * once, while the objects leave the layer in a later call. Queries about open popups skip marked
 * entries. The back key is sent through the same layer, so listeners on the stage can claim it
 * before the application acts on it.
 */
#include "platform/ui/PopupManager.h"

#include "platform/log/Log.h"
#include "platform/timing/Clock.h"
#include "platform/ui/UIComponent.h"

#include <algorithm>
#include <cmath>

namespace platform {

void PopupManager::setStage(const std::shared_ptr<Stage>& stage) {
    if (m_layer) {
        if (auto p = m_layer->parent()) p->removeChild(m_layer);
    }
    // Popups of the old stage are dropped with its layer.
    m_entries.clear();
    m_stage = stage;
    // The next call of layer() builds a new one for the new stage.
    m_layer.reset();
}

std::shared_ptr<DisplayObjectContainer> PopupManager::layer() {
    auto st = m_stage.lock();
    if (!st) return nullptr;
    if (!m_layer) {
        m_layer = std::make_shared<DisplayObjectContainer>();
        m_layer->setName("popupLayer");
        // Only its popups take taps: one that is closing lets them through to the screen beneath.
        m_layer->setMouseEnabled(false);
    }
    // Always above whatever else the stage shows.
    if (m_layer->parent() != st)
        st->addChild(m_layer);
    else if (st->getChildIndex(m_layer) != st->numChildren() - 1)
        st->setChildIndex(m_layer, st->numChildren() - 1);
    return m_layer;
}

Rect PopupManager::areaOf(const Entry& entry) const {
    if (auto parent = entry.parent.lock()) {
        // A parent that is gone or off the stage leaves the whole stage as the area.
        if (parent->isOnStage()) return parent->getBounds(nullptr);
    }
    auto st = m_stage.lock();
    if (!st) return {};
    return {0, 0, float(st->stageWidth()), float(st->stageHeight())};
}

void PopupManager::addPopup(const std::shared_ptr<DisplayObject>& popup,
                            const std::shared_ptr<DisplayObject>& parent, bool modal) {
    if (!popup) return;
    auto host = layer();
    if (!host) {
        Log::error("popups", "a popup was opened before the stage was set");
        return;
    }
    // Opening an open popup changes nothing, not even its parent or whether it is modal.
    if (isOpen(popup.get())) return;
    // A popup closing and opened again at once simply stays.
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.popup == popup; });
    if (it != m_entries.end()) {
        // The removal already queued now finds no closing entry and does nothing. The old entry
        // stays, with its parent, blocker and place in the order.
        it->closing = false;
        popup->setMouseEnabled(true);
        if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(popup)) c->setMouseChildren(true);
        return;
    }
    Entry entry{popup, parent, nullptr, false};
    Rect area = areaOf(entry);
    if (modal) {
        entry.blocker = std::make_shared<DisplayObjectContainer>();
        entry.blocker->setName("modalBlocker");
        entry.blocker->graphics().fillRect(area.x, area.y, area.width, area.height, MODAL_COLOR, MODAL_ALPHA);
        // Added before the popup, so it lies beneath it but above the popups opened earlier.
        host->addChild(entry.blocker);
    }
    popup->setPosition(area.x, area.y);
    if (auto c = std::dynamic_pointer_cast<UIComponent>(popup)) {
        // An explicit size is kept; a direction without one fills the area.
        float w = c->hasExplicitWidth() ? c->preferredWidth() : area.width;
        float h = c->hasExplicitHeight() ? c->preferredHeight() : area.height;
        c->setActualSize(w, h);
    }
    // The entry and the member's link to the manager are in place before the popup is added, so
    // code that runs on being added finds it open and can reach the manager.
    m_entries.push_back(entry);
    if (auto* member = dynamic_cast<PopupLayerMember*>(popup.get())) member->m_popupLayer = weak_from_this();
    host->addChild(popup);
}

void PopupManager::removePopup(const DisplayObject* popup) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.popup.get() == popup && !e.closing; });
    if (it == m_entries.end()) return;
    it->closing = true;
    it->popup->setMouseEnabled(false);
    if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(it->popup)) c->setMouseChildren(false);
    // The token expires with the manager, so the late call checks it before it touches this.
    std::weak_ptr<int> alive = m_alive;
    std::weak_ptr<DisplayObject> weak = it->popup;
    Clock::current().callLater([this, alive, weak] {
        if (alive.expired()) return;
        if (auto p = weak.lock()) finishRemoval(p.get());
    });
}

void PopupManager::finishRemoval(const DisplayObject* popup) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.popup.get() == popup && e.closing; });
    if (it == m_entries.end()) return;
    // Taken out of the list before the objects are removed: a listener that opens or closes popups
    // during the removal could otherwise leave the iterator dangling.
    Entry entry = std::move(*it);
    m_entries.erase(it);
    if (entry.blocker)
        if (auto p = entry.blocker->parent()) p->removeChild(entry.blocker);
    if (auto p = entry.popup->parent()) p->removeChild(entry.popup);
    // Takes taps again, so that the same object can be opened once more.
    entry.popup->setMouseEnabled(true);
    if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(entry.popup)) c->setMouseChildren(true);
}

void PopupManager::centerPopup(const DisplayObject* popup) {
    for (auto& e : m_entries) {
        if (e.popup.get() != popup) continue;
        Rect area = areaOf(e);
        float w = e.popup->width() * e.popup->scaleX();
        float h = e.popup->height() * e.popup->scaleY();
        // Rounded down to whole pixels: 301 wide in an area of 800 starts at 249, not 249.5. A
        // popup larger than the area starts before its edge.
        e.popup->setPosition(std::floor(area.x + (area.width - w) / 2),
                             std::floor(area.y + (area.height - h) / 2));
        return;
    }
}

bool PopupManager::isOpen(const DisplayObject* popup) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.popup.get() == popup && !e.closing; });
}

std::shared_ptr<DisplayObject> PopupManager::parentOf(const DisplayObject* popup) const {
    // Closing popups still count here, so the parent can be asked for until the removal is done.
    for (const auto& e : m_entries)
        if (e.popup.get() == popup) return e.parent.lock();
    return nullptr;
}

std::vector<std::shared_ptr<DisplayObject>> PopupManager::popups() const {
    std::vector<std::shared_ptr<DisplayObject>> out;
    for (const auto& e : m_entries)
        if (!e.closing) out.push_back(e.popup);
    return out;
}

bool PopupManager::dispatchBackKey() {
    auto host = layer();
    if (!host) return false;
    Event e(BACK_KEY, true, true);
    // Sent from the layer, a child of the stage, so it passes the stage's capture listeners set by
    // onBackKey(). The result tells whether one of the listeners claimed it by preventing the
    // default.
    host->dispatchEvent(e);
    return e.isDefaultPrevented();
}

Connection PopupManager::onBackKey(std::function<void(Event&)> listener, int priority) {
    auto st = m_stage.lock();
    // Without a stage the listener is not kept and the connection is empty. It belongs to the
    // present stage, so a new stage needs it registered again.
    if (!st) return {};
    ListenerOptions o = ListenerOptions::withPriority(priority);
    o.useCapture = true;
    return st->addEventListener(BACK_KEY, std::move(listener), o);
}

Connection PopupManager::connectBackKey(EventDispatcher& application) {
    std::weak_ptr<int> alive = m_alive;
    return application.addEventListener(BACK_KEY, [this, alive](Event& e) {
        if (alive.expired()) return;
        // A key claimed among the popups is marked on the application's own event too, so its
        // sender can tell.
        if (dispatchBackKey()) e.preventDefault();
    });
}

} // namespace platform
