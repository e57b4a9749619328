/*
 * Keeps a stack of screens and shows the top one. A request goes into a queue, a later turn
 * applies the whole queue to the stack, and only then is the resulting top view made, displayed
 * and activated. When a transition runs, taking off the old view and activating the new one wait
 * for the effect to end. The applying flag and the running transition both hold back the queue,
 * and whichever path ends the change schedules what has gathered meanwhile. Deferred callbacks
 * hold a weak copy of a token that dies with the navigator.
 */
#include "platform/ui/ViewNavigator.h"

#include "platform/display/Stage.h"
#include "platform/effects/Fade.h"
#include "platform/effects/Move.h"
#include "platform/effects/Parallel.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/timing/Clock.h"
#include "platform/ui/LayoutManager.h"

#include <exception>

namespace platform {

ViewNavigator::ViewNavigator() = default;

ViewNavigator::~ViewNavigator() {
    // Its listeners must not run on a navigator being destroyed.
    m_alive.reset();
    // Moved out first, so the member is already null while the effect stops. If stopping reports
    // the end, the listener finds its token expired and returns.
    if (auto t = std::move(m_transition)) t->stop();
}

void ViewNavigator::registerView(const std::string& viewClass, ViewFactory factory) {
    m_factories[viewClass] = std::move(factory);
}

void ViewNavigator::pushView(const std::string& viewClass, std::any data) {
    request({Op::Push, viewClass, std::move(data)});
}
void ViewNavigator::replaceView(const std::string& viewClass, std::any data) {
    request({Op::Replace, viewClass, std::move(data)});
}
void ViewNavigator::popView() {
    request({Op::Pop, {}, {}});
}
void ViewNavigator::popAll() {
    request({Op::PopAll, {}, {}});
}
void ViewNavigator::popToFirstView() {
    request({Op::PopToFirst, {}, {}});
}

void ViewNavigator::request(Request r) {
    m_queue.push_back(std::move(r));
    scheduleApply();
}

void ViewNavigator::scheduleApply() {
    // One callback serves any number of requests. During a change or transition nothing is
    // scheduled here; finishChange does it afterwards.
    if (m_scheduled || m_applying || m_transition) return;
    m_scheduled = true;
    std::weak_ptr<int> alive = m_alive;
    Clock::current().callLater([this, alive] {
        // The captured pointer may dangle by now, so the token is checked before any member is
        // touched.
        if (alive.expired()) return;
        m_scheduled = false;
        apply();
    });
}

// A callback that was already scheduled still runs later; it finds the queue empty, or applies
// what was asked for since.
void ViewNavigator::applyPendingNow() {
    apply();
}

std::string ViewNavigator::activeViewClass() const {
    return m_active ? m_active->viewClass() : std::string();
}
std::string ViewNavigator::activeViewName() const {
    return m_active ? m_active->name() : std::string();
}

std::vector<std::string> ViewNavigator::stackClasses() const {
    std::vector<std::string> out;
    for (const auto& e : m_stack)
        out.push_back(e.viewClass);
    return out;
}

std::shared_ptr<View> ViewNavigator::makeView(Entry& entry) {
    auto it = m_factories.find(entry.viewClass);
    if (it == m_factories.end()) {
        Log::error("navigator", "no view is registered as \"" + entry.viewClass + "\"");
        return nullptr;
    }
    std::shared_ptr<View> view;
    // A factory that throws a standard exception is logged and treated like one that returns null,
    // so apply can fall back to the entry below.
    try {
        view = it->second();
    } catch (const std::exception& ex) {
        Log::error("navigator", "view \"" + entry.viewClass + "\" could not be made: " + ex.what());
    }
    if (!view) return nullptr;
    view->m_viewClass = entry.viewClass;
    // The navigator must itself be owned by a shared_ptr here. The view holds it weakly, which
    // avoids an ownership cycle.
    view->m_navigator = std::static_pointer_cast<ViewNavigator>(shared_from_this());
    // Copied, not moved: the entry needs its data again if the view is destroyed while covered and
    // made anew.
    view->setData(entry.data);
    return view;
}

void ViewNavigator::apply() {
    if (m_applying || m_transition || m_queue.empty()) return;
    // Listeners called during the change may drop the last outside reference to the navigator;
    // this one keeps it alive until the method returns.
    auto keep = weak_from_this().lock();
    m_applying = true;
    const std::size_t oldLength = m_stack.size();
    // The batch is taken out whole, so a request made by a listener during the change lands in the
    // member queue and waits for a later turn.
    auto requests = std::move(m_queue);
    m_queue.clear();
    // Only the stack changes in this loop. Push A, push B, pop leaves A on top, and B is never
    // made.
    for (auto& r : requests) {
        switch (r.op) {
        case Op::Push:
            m_stack.push_back({r.viewClass, std::move(r.data), nullptr});
            break;
        case Op::Replace:
            // On an empty stack a replace acts as a push.
            if (!m_stack.empty()) m_stack.pop_back();
            m_stack.push_back({r.viewClass, std::move(r.data), nullptr});
            break;
        case Op::Pop:
            if (m_stack.size() > 1)
                m_stack.pop_back();
            else
                Log::warning("navigator", "pop ignored: the first screen stays");
            break;
        case Op::PopAll:
            m_stack.clear();
            break;
        case Op::PopToFirst:
            // Guarded because resize would otherwise add an empty entry to an empty stack.
            if (m_stack.size() > 1) m_stack.resize(1);
            break;
        }
    }

    // Holds the outgoing view, whose stack entry may already be gone, until it has been
    // deactivated and handed on.
    auto oldView = m_active;
    std::shared_ptr<View> newView;
    // The new top: a kept screen comes back as it was; any other is made anew. An entry whose view
    // cannot be made is dropped, and the one below it is tried.
    while (!m_stack.empty()) {
        auto& top = m_stack.back();
        if (!top.instance) top.instance = makeView(top);
        if (top.instance) {
            newView = top.instance;
            break;
        }
        m_stack.pop_back();
    }
    // Covered screens keep their instance only when they stay alive when covered.
    for (std::size_t i = 0; i + 1 < m_stack.size(); ++i) {
        auto& e = m_stack[i];
        if (e.instance && !e.instance->keepAliveWhenCovered()) e.instance.reset();
    }

    // The batch cancelled itself out, as a push followed by a pop does. The screen stays active
    // and hears nothing.
    if (newView == oldView) {
        m_applying = false;
        if (!m_queue.empty()) scheduleApply();
        return;
    }

    if (oldView) oldView->setActive(false);
    // Judged by the stack's length before and after the batch: 1 to 2 is forward, 3 to 1 is back,
    // and a lone replace gives 0, which fades.
    int direction = m_stack.size() > oldLength ? 1 : (m_stack.size() < oldLength ? -1 : 0);
    if (m_transitionsEnabled && oldView && newView && oldView->parent().get() == this) {
        // Both views are on display during the transition. The old one is already deactivated, but
        // it is retired only when the effect ends.
        showView(newView);
        startTransition(oldView, newView, direction);
        m_applying = false;
        return;
    }
    retireView(oldView);
    showView(newView);
    finishChange(oldView, newView);
}

void ViewNavigator::showView(const std::shared_ptr<View>& view) {
    if (!view) return;
    // Set before the view is added, so code that runs during adding and layout already gets the
    // new screen from activeView.
    m_active = view;
    view->setPosition(0, 0);
    view->setAlpha(1);
    view->setActualSize(width(), height());
    addChild(view);
    if (auto ctx = m_context.lock()) ctx->notifyViewAdded(view, view->viewClass());
    // Made and laid out before it is activated, so "creationComplete" comes first.
    if (isOnStage())
        LayoutManager::current().validateNow();
    else
        view->validateNow();
}

void ViewNavigator::retireView(const std::shared_ptr<View>& view) {
    // A view that something else has already taken off is neither removed nor announced a second
    // time.
    if (!view || view->parent().get() != this) return;
    removeChild(view);
    if (auto ctx = m_context.lock()) ctx->notifyViewRemoved(view, view->viewClass());
}

void ViewNavigator::finishChange(const std::shared_ptr<View>& oldView, const std::shared_ptr<View>& newView) {
    (void)oldView;
    // Raised while the view is activated, so requests from its listeners are only queued; the last
    // line then schedules them together.
    m_applying = true;
    if (!newView) m_active.reset();
    // The view may have been taken off the display since it was shown, so its place is checked
    // again before activation.
    if (newView && m_active == newView && newView->parent().get() == this) newView->setActive(true);
    m_applying = false;
    if (!m_queue.empty()) scheduleApply();
}

void ViewNavigator::startTransition(const std::shared_ptr<View>& oldView,
                                    const std::shared_ptr<View>& newView, int direction) {
    auto group = std::make_shared<Parallel>();
    const float w = width();
    // Neither screen takes mouse input while they move; the end listener turns it back on.
    setMouseChildren(false);
    if (direction != 0) {
        // Forward slides in from the right, back from the left.
        auto in = std::make_shared<Move>(newView);
        // At width 480 a push moves the new view from 480 to 0 and the old one to -480. A pop
        // starts the new view at -480 and sends the old one to 480.
        in->xFrom = direction > 0 ? w : -w;
        in->xTo = 0.0f;
        auto out = std::make_shared<Move>(oldView);
        out->xTo = direction > 0 ? -w : w;
        group->addChild(in);
        group->addChild(out);
    } else {
        auto in = std::make_shared<Fade>(newView);
        in->alphaFrom = 0.0f;
        in->alphaTo = 1.0f;
        group->addChild(in);
    }
    for (auto& c : group->children()) {
        c->setDuration(TRANSITION_MS);
        c->setEaser(Easing::sine(EaseMode::Out));
    }
    m_transition = group;
    std::weak_ptr<int> alive = m_alive;
    // Weak, so that the effect's listener does not itself keep either screen alive.
    std::weak_ptr<View> weakOld = oldView, weakNew = newView;
    m_transition
        ->addEventListener(EffectEvent::EFFECT_END,
                           [this, alive, weakOld, weakNew](Event&) {
                               if (alive.expired()) return;
                               auto keep = weak_from_this().lock();
                               auto oldV = weakOld.lock();
                               auto newV = weakNew.lock();
                               // The effect's own notice is still running: let go of it on the next turn.
                               Clock::current().callLater([t = m_transition] { (void)t; });
                               // Must come before finishChange, since scheduleApply does nothing
                               // while a transition is set and queued requests would be left
                               // waiting.
                               m_transition.reset();
                               setMouseChildren(true);
                               if (newV) {
                                   newV->setPosition(0, 0);
                                   newV->setAlpha(1);
                               }
                               if (oldV) {
                                   retireView(oldV);
                                   // The old view may be one that stays alive when covered, so it
                                   // is not left at its slid-out position.
                                   oldV->setPosition(0, 0);
                                   oldV->setAlpha(1);
                               }
                               finishChange(oldV, newV);
                           })
        .release();
    m_transition->play();
}

void ViewNavigator::applicationDeactivated() {
    if (m_active && m_active->parent().get() == this) m_active->setActive(false);
}

void ViewNavigator::applicationActivated() {
    // A view still in transition is left to finishChange, which activates it once the old one is
    // gone.
    if (!m_active || m_active->parent().get() != this || m_transition) return;
    // The screens rely on hearing "viewActivate" again on the way back from the background.
    m_active->setActive(false);
    // Activating an already active view dispatches nothing, hence the deactivation first. After an
    // earlier applicationDeactivated that first call is silent, and only the activation is heard.
    m_active->setActive(true);
}

Connection ViewNavigator::connectApplication(EventDispatcher& application) {
    // "activate" and "deactivate" are the application's lifecycle notices.
    auto bag = std::make_shared<ConnectionBag>();
    // The listeners can outlast the navigator if the caller keeps the connection, so they check
    // the token too.
    std::weak_ptr<int> alive = m_alive;
    *bag += application.addEventListener("deactivate", [this, alive](Event&) {
        if (!alive.expired()) applicationDeactivated();
    });
    *bag += application.addEventListener("activate", [this, alive](Event&) {
        if (!alive.expired()) applicationActivated();
    });
    // Both listeners sit in one shared bag, so ending the returned connection ends the pair.
    return Connection([bag] { bag->clear(); });
}

bool ViewNavigator::backKeyPressed() {
    // A change already asked for or under way: the key is spent on it, never a second pop.
    if (m_transition || m_applying || !m_queue.empty()) return true;
    // The screen is asked before the stack is looked at, so even the only screen can take the key.
    if (m_active && m_active->backKeyPressed()) return true;
    if (m_stack.size() <= 1) return false;
    popView();
    return true;
}

Connection ViewNavigator::connectBackKey(EventDispatcher& application) {
    std::weak_ptr<int> alive = m_alive;
    return application.addEventListener(
        "backKey",
        [this, alive](Event& e) {
            // A listener with higher priority that took the key has prevented the default, and the
            // stack is then left alone.
            if (alive.expired() || e.isDefaultPrevented()) return;
            if (backKeyPressed()) e.preventDefault();
        },
        ListenerOptions::withPriority(BACK_KEY_PRIORITY));
}

void ViewNavigator::measure() {
    // On stage the navigator asks for the whole stage, whatever its children measure.
    if (auto st = stage()) {
        setMeasuredSize(float(st->stageWidth()), float(st->stageHeight()));
        return;
    }
    UIComponent::measure();
}

void ViewNavigator::updateDisplayList(float width, float height) {
    // Goes through the children, not just the active view, so both screens of a running transition
    // are resized.
    for (const auto& c : children())
        if (auto v = std::dynamic_pointer_cast<View>(c)) v->setActualSize(width, height);
}

} // namespace platform
