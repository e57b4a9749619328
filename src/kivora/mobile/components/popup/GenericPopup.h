#pragma once
// The kit's popup panel: a skinnable container whose content goes into the skin's "contentGroup",
// and which takes the device back key for itself while it is on the display.

#include "platform/events/Connection.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/SkinnableComponent.h"

#include <memory>
#include <vector>

namespace kivora::mobile {

class GenericPopup : public platform::SkinnableComponent, public platform::PopupLayerMember {
public:
    static constexpr const char* CONTENT_GROUP = "contentGroup";
    // Above the ordinary stage listeners, so the popup hears the key before the screens do.
    static constexpr int BACK_KEY_PRIORITY = 30;

    GenericPopup();
    ~GenericPopup() override;

    // The popup's content, shown in the skin's content slot (kept until the slot exists).
    void addElement(const std::shared_ptr<platform::DisplayObject>& element);
    void removeElement(const std::shared_ptr<platform::DisplayObject>& element);
    const std::vector<std::shared_ptr<platform::DisplayObject>>& elements() const { return m_elements; }
    std::shared_ptr<platform::DisplayObjectContainer> contentGroup() const { return m_contentGroup; }

    // Whether the back-key listener is registered (between joining and leaving the display).
    bool listensToBackKey() const { return m_backKey.connected(); }

    // The device back key while this popup is shown; by default the popup leaves the popup layer.
    virtual void backKeyPressed();

protected:
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;
    void partRemoved(const std::string& name,
                     const std::shared_ptr<platform::DisplayObject>& instance) override;

private:
    void onBackKey(platform::Event& event);

    std::vector<std::shared_ptr<platform::DisplayObject>> m_elements;
    std::shared_ptr<platform::DisplayObjectContainer> m_contentGroup;
    platform::Connection m_backKey;
    platform::ConnectionBag m_stageListeners;
};

} // namespace kivora::mobile
