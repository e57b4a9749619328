#pragma once
// The stack of screens: push with data, replace, pop, pop all, pop to first. Requests are queued and
// applied on a later turn, one batch at a time; the old screen is taken off (and announced removed)
// before the new one is activated. Covered screens are destroyed and made anew from their factory,
// except those that stay alive when covered.

#include "platform/effects/Effect.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/View.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class BeanContext;

class ViewNavigator : public UIComponent {
public:
    using ViewFactory = std::function<std::shared_ptr<View>()>;
    static constexpr TimeMs TRANSITION_MS = 300;

    ViewNavigator();
    ~ViewNavigator() override;

    // Views are made by class name ("MainMenuView") from these factories.
    void registerView(const std::string& viewClass, ViewFactory factory);
    bool hasViewClass(const std::string& viewClass) const { return m_factories.count(viewClass) != 0; }

    void pushView(const std::string& viewClass, std::any data = {});
    void replaceView(const std::string& viewClass, std::any data = {});
    // Pops the active screen; the first screen is never popped (nothing would be left to show).
    void popView();
    void popAll();
    void popToFirstView();

    // Applies the queued requests now (start-up and tests; never from inside a dispatch).
    void applyPendingNow();
    bool hasPendingChanges() const { return !m_queue.empty(); }
    bool isTransitioning() const { return m_transition != nullptr; }

    std::shared_ptr<View> activeView() const { return m_active; }
    // The class name of the active screen ("" with none).
    std::string activeViewClass() const;
    // The display name of the active screen ("game_view"), "" with none.
    std::string activeViewName() const;
    // Screens on the stack, the active one included, once the queued requests are applied.
    int length() const { return int(m_stack.size()); }
    std::vector<std::string> stackClasses() const;

    // Slide and cross-fade between screens (on by default); the order of notices is the same either way.
    bool transitionsEnabled() const { return m_transitionsEnabled; }
    void setTransitionsEnabled(bool enabled) { m_transitionsEnabled = enabled; }

    // Screens are announced to the bean context as they join and leave the display.
    void setBeanContext(const std::shared_ptr<BeanContext>& context) { m_context = context; }

    // The application went to the background and came back: the active view is deactivated and
    // activated again. connectApplication listens for "deactivate" and "activate" on the source.
    void applicationDeactivated();
    void applicationActivated();
    [[nodiscard]] Connection connectApplication(EventDispatcher& application);

    // The back key that no popup took: the active screen may take it; otherwise, with more than one
    // screen on the stack, the top one is popped. Answers false when the device default applies.
    bool backKeyPressed();
    // Listens for "backKey" on the source below the popup layer's listener.
    static constexpr int BACK_KEY_PRIORITY = -10;
    [[nodiscard]] Connection connectBackKey(EventDispatcher& application);

protected:
    void measure() override;
    void updateDisplayList(float width, float height) override;

private:
    enum class Op { Push, Replace, Pop, PopAll, PopToFirst };
    struct Request {
        Op op;
        std::string viewClass;
        std::any data;
    };
    struct Entry {
        std::string viewClass;
        std::any data;
        std::shared_ptr<View> instance;
    };

    void request(Request r);
    void scheduleApply();
    void apply();
    std::shared_ptr<View> makeView(Entry& entry);
    void showView(const std::shared_ptr<View>& view);
    void retireView(const std::shared_ptr<View>& view);
    void finishChange(const std::shared_ptr<View>& oldView, const std::shared_ptr<View>& newView);
    void startTransition(const std::shared_ptr<View>& oldView, const std::shared_ptr<View>& newView,
                         int direction);

    std::map<std::string, ViewFactory> m_factories;
    std::vector<Entry> m_stack;
    std::vector<Request> m_queue;
    std::shared_ptr<View> m_active;
    std::shared_ptr<Effect> m_transition;
    bool m_applying = false;
    bool m_scheduled = false;
    bool m_transitionsEnabled = true;
    std::weak_ptr<BeanContext> m_context;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace platform
