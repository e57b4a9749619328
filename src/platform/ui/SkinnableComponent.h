#pragma once
// A component drawn by a skin: makes the skin from its factory, takes up the skin's parts, and
// keeps the skin's state in step with its own (getCurrentSkinState).

#include "platform/ui/Skin.h"
#include "platform/ui/UIComponent.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

class SkinnableComponent : public UIComponent {
public:
    using SkinFactory = std::function<std::shared_ptr<Skin>()>;

    // A new factory replaces a skin already made (the old one's parts are given up first).
    void setSkinFactory(SkinFactory factory);
    std::shared_ptr<Skin> skin() const { return m_skin; }

    // Asks for the skin's state to be evaluated again at the next commit.
    void invalidateSkinState();
    void setEnabled(bool enabled) override;

protected:
    // The state the skin should show; default "normal", "disabled" while disabled.
    virtual std::string getCurrentSkinState() const { return enabled() ? "normal" : "disabled"; }
    // Declares a part this component takes up from its skin; a missing required part is logged.
    void registerSkinPart(const std::string& name, bool required = false) { m_partNames[name] = required; }
    virtual void partAdded(const std::string& name, const std::shared_ptr<DisplayObject>& instance) {
        (void)name;
        (void)instance;
    }
    virtual void partRemoved(const std::string& name, const std::shared_ptr<DisplayObject>& instance) {
        (void)name;
        (void)instance;
    }
    virtual void attachSkin();
    virtual void detachSkin();

    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(float width, float height) override;

private:
    SkinFactory m_factory;
    std::shared_ptr<Skin> m_skin;
    std::map<std::string, bool> m_partNames;
    bool m_skinStateInvalid = true;
};

} // namespace platform
