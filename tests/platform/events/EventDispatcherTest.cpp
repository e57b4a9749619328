/*
 * Exercises listener order and lifetime on a bare dispatcher with events of type "x". Listeners
 * are held by connections: resetting one removes its listener, while release() leaves the listener
 * in place without a handle. The later cases change the dispatcher from inside its own dispatch,
 * by removing, adding, re-entering, throwing or destroying it, and check what still runs.
 */
#include "platform/events/EventDispatcher.h"

#include "support/AssertionTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

TEST(EventDispatcher, PriorityThenInsertionOrder) {
    EventDispatcher d;
    std::vector<std::string> calls;
    auto a = d.addEventListener("x", [&](Event&) { calls.push_back("a0"); });
    // Higher priorities run first and equal ones keep the order in which they were added, so b5
    // and e5 overtake a0.
    auto b = d.addEventListener(
        "x", [&](Event&) { calls.push_back("b5"); }, ListenerOptions::withPriority(5));
    auto c = d.addEventListener("x", [&](Event&) { calls.push_back("c0"); });
    auto e = d.addEventListener(
        "x", [&](Event&) { calls.push_back("e5"); }, ListenerOptions::withPriority(5));
    Event ev("x");
    d.dispatchEvent(ev);
    EXPECT_EQ(calls, (std::vector<std::string>{"b5", "e5", "a0", "c0"}));
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchIsNotCalledAndAddedOneWaits) {
    EventDispatcher d;
    std::vector<std::string> calls;
    // Both are declared before the first listener because its lambda captures them by reference
    // and changes them during the dispatch.
    Connection second, late;
    auto first = d.addEventListener("x", [&](Event&) {
        calls.push_back("first");
        second.reset();
        late = d.addEventListener("x", [&](Event&) { calls.push_back("late"); });
    });
    second = d.addEventListener("x", [&](Event&) { calls.push_back("second"); });
    Event ev("x");
    d.dispatchEvent(ev);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // Without removing this listener, the second dispatch would run it again and replace the late
    // one before its turn.
    first.reset();
    d.dispatchEvent(ev);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(EventDispatcher, ReentrantDispatchAndImmediateStop) {
    EventDispatcher d;
    int depth = 0, calls = 0;
    auto a = d.addEventListener("x", [&](Event& e) {
        ++calls;
        // The nested dispatches happen at depths 0 and 1 and the third call goes no deeper, giving
        // 3 calls. Each level has its own event and stops it, so the second listener must stay
        // silent at every level.
        if (depth++ < 2) {
            Event inner("x");
            d.dispatchEvent(inner);
        }
        e.stopImmediatePropagation();
    });
    auto b = d.addEventListener("x", [&](Event&) { ADD_FAILURE() << "stopped listener ran"; });
    Event ev("x");
    d.dispatchEvent(ev);
    EXPECT_EQ(calls, 3);
}

TEST(EventDispatcher, WeakOwnerGoneSkipsListener) {
    EventDispatcher d;
    int calls = 0;
    auto owner = std::make_shared<int>(1);
    // release() gives up the handle, so only the owner's lifetime limits this listener. The
    // dispatch after the owner has gone skips it and also removes it from the list, which the last
    // check confirms.
    d.addEventListener(
         "x", [&](Event&) { ++calls; }, ListenerOptions::ownedBy(owner))
        .release();
    Event ev("x");
    d.dispatchEvent(ev);
    owner.reset();
    d.dispatchEvent(ev);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(EventDispatcher, ConnectionOutlivingDispatcherIsSafe) {
    Connection c;
    {
        EventDispatcher d;
        c = d.addEventListener("x", [](Event&) {});
    }
    c.reset(); // must not touch the dead dispatcher
    SUCCEED();
}

// The throwing listener was added first at equal priority, so the second one can run only if the
// dispatch carries on after the exception.
TEST(EventDispatcher, ErrorInListenerIsCaughtAndDispatchGoesOn) {
    EventDispatcher d;
    bool second = false;
    auto a = d.addEventListener("x", [](Event&) { throw std::runtime_error("Malformed SndID: a..b"); });
    auto b = d.addEventListener("x", [&](Event&) { second = true; });
    Event ev("x");
    EXPECT_NO_THROW(d.dispatchEvent(ev));
    EXPECT_TRUE(second);
}

TEST(EventDispatcher, PreventDefaultOnlyWhenCancelable) {
    EventDispatcher d;
    auto a = d.addEventListener("x", [](Event& e) { e.preventDefault(); });
    Event plain("x");
    EXPECT_TRUE(d.dispatchEvent(plain));
    // The third argument makes the event cancelable. dispatchEvent() returns false only when the
    // default was really prevented, so the plain event still gives true.
    Event cancelable("x", false, true);
    EXPECT_FALSE(d.dispatchEvent(cancelable));
}

TEST(EventDispatcher, DispatcherDestroyedByItsOwnListener) {
    auto d = std::make_unique<EventDispatcher>();
    bool after = false;
    // Released handles leave no connection behind, so the dispatcher is destroyed with its
    // listeners still attached and the dispatch under way.
    d->addEventListener("x", [&](Event&) { d.reset(); }).release();
    d->addEventListener("x", [&](Event&) { after = true; }).release();
    Event ev("x");
    d->dispatchEvent(ev);
    EXPECT_FALSE(after);
}

TEST(EventDispatcher, DispatcherDestroyedByAListenerThatStopsImmediatePropagation) {
    // An expired owner makes the dispatch tidy its list afterwards: that must not touch a dead dispatcher.
    auto d = std::make_unique<EventDispatcher>();
    auto owner = std::make_shared<int>(0);
    d->addEventListener(
         "x", [](Event&) {}, ListenerOptions::ownedBy(owner, 1))
        .release();
    owner.reset();
    // The order matters inside this listener: it sets the stop on the event, which belongs to the
    // test, and destroys the dispatcher last.
    d->addEventListener("x", [&](Event& e) {
         e.stopImmediatePropagation();
         d.reset();
     }).release();
    Event ev("x");
    d->dispatchEvent(ev);
    EXPECT_EQ(d, nullptr);
}

TEST(EventDispatcherDeathTest, AListenerWithoutAFunctionIsAProgrammingError) {
    LF_REQUIRE_ASSERTIONS();
    EventDispatcher d;
    // The statement runs in a child process that has to die with this text in its error output;
    // the test's own process goes on.
    EXPECT_DEATH({ auto c = d.addEventListener("x", EventDispatcher::Listener{}); },
                 "a listener for \"x\" has no function to call");
}
