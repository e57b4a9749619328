#pragma once
// The look of a skinnable component: its children, named parts the host takes up, named states
// (with "based on" and per-state overrides, from UIComponent), and the host's styles.

#include "platform/ui/UIComponent.h"

#include <map>
#include <memory>
#include <string>

namespace platform {

class Skin : public UIComponent {
public:
    std::shared_ptr<UIComponent> hostComponent() const { return m_host.lock(); }
    void setHostComponent(const std::shared_ptr<UIComponent>& host) { m_host = host; }
    std::shared_ptr<UIComponent> styleParent() const override { return m_host.lock(); }

    // Parts are named objects of the skin that the host works with ("contentGroup", "popupBack").
    void setPart(const std::string& name, std::shared_ptr<DisplayObject> part);
    std::shared_ptr<DisplayObject> part(const std::string& name) const;
    template <typename T> std::shared_ptr<T> partAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(part(name));
    }
    const std::map<std::string, std::shared_ptr<DisplayObject>>& parts() const { return m_parts; }

private:
    std::weak_ptr<UIComponent> m_host;
    std::map<std::string, std::shared_ptr<DisplayObject>> m_parts;
};

} // namespace platform
