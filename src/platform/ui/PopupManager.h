#pragma once
// The popup layer: panels opened over the whole application or over a given parent, modal (with a
// dimming blocker that takes every tap) or not; removal deferred to the end of the current dispatch
// (closing twice is safe); and the back key, sent through the tree so that popups can take it.
// The application owns its layer and registers it in the bean context; a popup that closes itself
// is told by the layer which layer holds it.

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/Connection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class PopupManager;

// Base of a popup that closes itself or hears the back key: the layer that opens it tells it, before
// it joins the display, which layer holds it.
class PopupLayerMember {
public:
    virtual ~PopupLayerMember() = default;
    // The layer the popup was opened on (none before that, or once that layer is gone).
    std::shared_ptr<PopupManager> popupLayer() const { return m_popupLayer.lock(); }

private:
    friend class PopupManager;
    std::weak_ptr<PopupManager> m_popupLayer;
};

class PopupManager : public std::enable_shared_from_this<PopupManager> {
public:
    // Cancelable; a listener that takes the key prevents its default (going back or leaving the app).
    static constexpr const char* BACK_KEY = "backKey";
    static constexpr std::uint32_t MODAL_COLOR = 0x000000;
    static constexpr float MODAL_ALPHA = 0.5f;

    void setStage(const std::shared_ptr<Stage>& stage);
    std::shared_ptr<Stage> stage() const { return m_stage.lock(); }
    // The container over everything else on the stage that holds the popups.
    std::shared_ptr<DisplayObjectContainer> layer();

    // Opens the popup at the parent's area (none: the whole application); a component without a
    // size of its own is given that area. Nothing happens without a stage, or for an open popup.
    // The layer must be held by a shared pointer (a PopupLayerMember learns it).
    void addPopup(const std::shared_ptr<DisplayObject>& popup,
                  const std::shared_ptr<DisplayObject>& parent = nullptr, bool modal = false);
    template <typename T, typename... Args>
    std::shared_ptr<T> createPopup(const std::shared_ptr<DisplayObject>& parent, bool modal, Args&&... args) {
        auto popup = std::make_shared<T>(std::forward<Args>(args)...);
        addPopup(popup, parent, modal);
        return popup;
    }
    // The popup stops taking input at once and leaves the layer on the next deferred step, so the
    // dispatch that closed it finishes undisturbed. Unknown or closing popups are ignored.
    void removePopup(const DisplayObject* popup);
    void removePopup(const std::shared_ptr<DisplayObject>& popup) { removePopup(popup.get()); }
    // Places the popup at the centre of the area it was opened over.
    void centerPopup(const DisplayObject* popup);

    bool isOpen(const DisplayObject* popup) const;
    // The parent a popup was opened over (nothing: the whole application).
    std::shared_ptr<DisplayObject> parentOf(const DisplayObject* popup) const;
    // Open popups, oldest first (closing ones excluded).
    std::vector<std::shared_ptr<DisplayObject>> popups() const;

    // Sends BACK_KEY through the layer (stage listeners in the capture phase hear it first); answers
    // whether a listener prevented the default.
    bool dispatchBackKey();
    // A back-key listener on the stage, in the capture phase, with a priority (higher first).
    [[nodiscard]] Connection onBackKey(std::function<void(Event&)> listener, int priority = 0);
    // Relays the application's BACK_KEY notice to the tree and prevents its default when taken.
    [[nodiscard]] Connection connectBackKey(EventDispatcher& application);

private:
    struct Entry {
        std::shared_ptr<DisplayObject> popup;
        std::weak_ptr<DisplayObject> parent;
        std::shared_ptr<DisplayObjectContainer> blocker;
        bool closing = false;
    };
    Rect areaOf(const Entry& entry) const;
    void finishRemoval(const DisplayObject* popup);

    std::weak_ptr<Stage> m_stage;
    std::shared_ptr<DisplayObjectContainer> m_layer;
    std::vector<Entry> m_entries;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace platform
