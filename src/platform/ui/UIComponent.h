#pragma once
// Base of the interface components: deferred commit, measure and update passes (run by the
// LayoutManager), explicit, measured and actual sizes, styles with "styleChanged", and named states.

#include "platform/display/DisplayObjectContainer.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class LayoutManager;

class UIComponent : public DisplayObjectContainer {
public:
    static constexpr const char* CREATION_COMPLETE = "creationComplete";
    static constexpr const char* STYLE_CHANGED = "styleChanged";
    static constexpr const char* CURRENT_STATE_CHANGE = "currentStateChange";
    static constexpr const char* ENABLED_CHANGED = "enabledChanged";

    UIComponent();
    ~UIComponent() override;

    // Sizes: explicit (set by the user) else measured; the actual size is what the parent's layout
    // gave (setActualSize), else the preferred size.
    float width() const override { return m_width; }
    float height() const override { return m_height; }
    void setWidth(float width) override;
    void setHeight(float height) override;
    float measuredWidth() const override { return m_measuredWidth; }
    float measuredHeight() const override { return m_measuredHeight; }
    float measuredMinWidth() const { return m_measuredMinWidth; }
    float measuredMinHeight() const { return m_measuredMinHeight; }
    float preferredWidth() const { return explicitWidth().value_or(m_measuredWidth); }
    float preferredHeight() const { return explicitHeight().value_or(m_measuredHeight); }
    void setActualSize(float width, float height);
    bool includeInLayout() const { return m_includeInLayout; }
    void setIncludeInLayout(bool include);

    bool enabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);

    // The passes. Invalidation marks the component and asks the layout manager for a pass.
    void invalidateProperties();
    void invalidateSize();
    void invalidateDisplayList();
    // Runs the passes for this component and everything below it now, on or off the stage.
    void validateNow();
    // The first passes have run and "creationComplete" went out.
    bool initialized() const { return m_initialized; }
    bool childrenCreated() const { return m_childrenCreated; }
    // Makes the fixed children now if they are not made yet (joining the stage does it otherwise).
    void initialize() { ensureCreated(); }

    // Styles: own values first, then the style parent's (a skin reads its host's styles).
    void setStyle(const std::string& name, std::any value);
    void clearStyle(const std::string& name);
    const std::any* getStyle(const std::string& name) const;
    template <typename T> std::optional<T> styleAs(const std::string& name) const {
        if (const std::any* v = getStyle(name))
            if (const T* typed = std::any_cast<T>(v)) return *typed;
        return std::nullopt;
    }
    const std::string& styleName() const { return m_styleName; }
    void setStyleName(std::string name);
    virtual std::shared_ptr<UIComponent> styleParent() const { return nullptr; }

    // Named states. A state based on another applies the other's overrides first, then its own.
    // Without a current state the first state added is entered when the children are made.
    void addState(const std::string& name, const std::string& basedOn = "");
    bool hasState(const std::string& name) const;
    // An override applied on entering the state (or a state based on it) and reverted on leaving.
    void addStateOverride(const std::string& state, std::function<void()> apply,
                          std::function<void()> revert);
    // A property set while in the state; the value it had before comes back when the state is left.
    template <typename T>
    void setStateProperty(const std::string& state, std::function<T()> getter, std::function<void(T)> setter,
                          T value) {
        auto saved = std::make_shared<std::optional<T>>();
        addStateOverride(
            state,
            [=] {
                *saved = getter();
                setter(value);
            },
            [=] {
                if (*saved) setter(**saved);
                saved->reset();
            });
    }
    const std::string& currentState() const { return m_currentState; }
    // Unknown names are refused with a log line ("" leaves every state).
    void setCurrentState(const std::string& name);

    // Nesting depth from the top of the tree (the layout manager orders the passes by it).
    int nestLevel() const;

protected:
    // Once, before the first pass or on first joining the stage: make the fixed children. Here the
    // component is shared, so children may keep it (weak_from_this) as a listener owner.
    virtual void createChildren() {}
    virtual void commitProperties() {}
    // Sets the measured size (default: the box around the children's bounds).
    virtual void measure();
    virtual void updateDisplayList(float width, float height) {
        (void)width;
        (void)height;
    }
    // A style changed ("" for all of them, after a new style name).
    virtual void styleChanged(const std::string& name) { (void)name; }
    virtual void stateChanged(const std::string& oldState, const std::string& newState) {
        (void)oldState;
        (void)newState;
    }
    void onStageChanged(bool onStage) override;
    void setMeasuredSize(float width, float height);
    void setMeasuredMinSize(float width, float height);
    // Tells this component and its component children that a style of the parent changed.
    void notifyStyleChangeInChildren(const std::string& name);

private:
    friend class LayoutManager;

    void ensureCreated();
    void finishCreation();
    void validateProperties();
    void validateSize();
    void validateDisplayList();
    void setActualSizeInternal(float width, float height);
    std::vector<std::string> stateChain(const std::string& name) const;
    void enqueueAll();
    void styleChangedInternal(const std::string& name);

    float m_width = 0, m_height = 0;
    float m_measuredWidth = 0, m_measuredHeight = 0;
    float m_measuredMinWidth = 0, m_measuredMinHeight = 0;
    bool m_sizedByParent = false;
    bool m_includeInLayout = true;
    bool m_enabled = true;

    bool m_invalidProperties = true;
    bool m_invalidSize = true;
    bool m_invalidDisplayList = true;
    bool m_childrenCreated = false;
    bool m_initialized = false;
    bool m_creating = false;

    std::map<std::string, std::any> m_styles;
    std::string m_styleName;

    struct State {
        std::string basedOn;
        std::vector<std::pair<std::function<void()>, std::function<void()>>> overrides;
    };
    std::map<std::string, State> m_states;
    std::vector<std::string> m_stateOrder;
    std::string m_currentState;
    Connection m_stageListener;
};

} // namespace platform
