#pragma once
// The alert's box: one text over the whole application; a tap anywhere on it closes it once and
// runs the alert's stored callback.

#include "platform/inject/Bean.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/SkinnableComponent.h"

#include <memory>
#include <string>

namespace platform {
class Label;
}

namespace kivora::lumenfind {

class IScaler;

class AlertPopup : public platform::SkinnableComponent,
                   public platform::Bean,
                   public platform::PopupLayerMember {
public:
    static constexpr const char* CONTENT_GROUP = "contentGroup";
    static constexpr float FONT_SIZE = 36;
    static constexpr int BACK_KEY_PRIORITY = 20;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;

    // Shows the alert's current text.
    AlertPopup();
    ~AlertPopup() override;

    void inject(platform::BeanContext& context) override;

    const std::string& text() const;
    void setText(const std::string& text);
    const std::shared_ptr<platform::Label>& label() const { return m_label; }

    // Leaves the popup layer, clears the alert's flag, then runs its callback; once only.
    void close();
    bool closed() const { return m_closed; }

    std::shared_ptr<IScaler> scaler;

protected:
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;
    void partRemoved(const std::string& name,
                     const std::shared_ptr<platform::DisplayObject>& instance) override;

private:
    std::shared_ptr<platform::Label> m_label;
    std::weak_ptr<platform::UIComponent> m_contentGroup;
    bool m_opened = false;
    bool m_closed = false;
    platform::ConnectionBag m_listeners;
    platform::Connection m_backKey;
};

} // namespace kivora::lumenfind
