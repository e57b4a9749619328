#pragma once
// A screen shown by the view navigator: its data, active flag ("viewActivate"/"viewDeactivate"),
// the class name it was made under, and whether it stays alive while covered by a push.

#include "platform/ui/SkinnableComponent.h"

#include <any>
#include <memory>
#include <string>

namespace platform {

class ViewNavigator;

class View : public SkinnableComponent {
public:
    static constexpr const char* VIEW_ACTIVATE = "viewActivate";
    static constexpr const char* VIEW_DEACTIVATE = "viewDeactivate";

    // Set by the navigator before the view joins the display.
    const std::any& data() const { return m_data; }
    void setData(std::any data) { m_data = std::move(data); }
    template <typename T> const T* dataAs() const { return std::any_cast<T>(&m_data); }

    bool isActive() const { return m_active; }
    // A covered view is destroyed and made anew when uncovered, unless it says it stays alive.
    bool keepAliveWhenCovered() const { return m_keepAlive; }
    void setKeepAliveWhenCovered(bool keep) { m_keepAlive = keep; }

    std::shared_ptr<ViewNavigator> navigator() const { return m_navigator.lock(); }
    // The back key that no popup took, while this is the active screen. Answer true to take it;
    // false leaves the navigator's default (pop, or the device's own with one screen).
    virtual bool backKeyPressed() { return false; }
    const std::string& viewClass() const { return m_viewClass; }

private:
    friend class ViewNavigator;
    void setActive(bool active);

    std::any m_data;
    bool m_active = false;
    bool m_keepAlive = false;
    std::weak_ptr<ViewNavigator> m_navigator;
    std::string m_viewClass;
};

} // namespace platform
