/*
 * Follows beans through their life in a context by having each step append a line to a shared log.
 * A recording bean logs its construction, injection, set-up and teardown, and the tests compare
 * the whole log with the expected order. Beans come either from a list passed to build() or one at
 * a time at run time through setUp(). The remaining tests cover the event bus and the view hooks,
 * which use connections in the same way.
 */
#include "platform/inject/BeanContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {
// Shared by all tests in the file and therefore cleared in the fixture's SetUp; leftovers would
// break the exact comparisons.
std::vector<std::string> g_log;

// Has no link to Bean, so finding a bean by this type shows that lookup works across to an
// unrelated base.
struct INamed {
    virtual ~INamed() = default;
    virtual std::string name() const = 0;
};

class Recorder : public Bean, public INamed {
public:
    // The log line uses the member and not the parameter, which has already been moved from.
    explicit Recorder(std::string n) : m_name(std::move(n)) { g_log.push_back("build " + m_name); }
    void inject(BeanContext& context) override {
        Bean::inject(context);
        g_log.push_back("inject " + m_name);
        // Looks up another bean during injection, which can succeed for every bean only if the
        // whole list is built first. When no bean has that id, the reference stays empty.
        first = context.getById<Recorder>("first");
    }
    void postConstruct() override {
        g_log.push_back("post " + m_name);
        // The handler captures this, so it must be gone once the bean is torn down; a later ping
        // that logs nothing shows that it is.
        addHandler("ping", [this](Event&) { g_log.push_back("ping " + m_name); });
    }
    void preDestroy() override { g_log.push_back("destroy " + m_name); }
    std::string name() const override { return m_name; }
    // Weak: the "first" bean finds itself here, and a strong self-reference would never be freed.
    std::weak_ptr<Recorder> first;

private:
    std::string m_name;
};

class Other : public Bean {};
} // namespace

class BeanContextTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

TEST_F(BeanContextTest, BuildsAllThenInjectsAllThenRunsStepsInListOrder) {
    auto ctx = std::make_shared<BeanContext>();
    ctx->build({{"first", [] { return std::make_shared<Recorder>("first"); }},
                {"second", [] { return std::make_shared<Recorder>("second"); }}});
    EXPECT_EQ(g_log, (std::vector<std::string>{"build first", "build second", "inject first", "inject second",
                                               "post first", "post second"}));
    // Injection sees every bean of the list, even one later in it.
    EXPECT_EQ(ctx->getById<Recorder>("second")->first.lock(), ctx->getById<Recorder>("first"));
}

TEST_F(BeanContextTest, LookupByInterfaceAndById) {
    auto ctx = std::make_shared<BeanContext>();
    // The bean without the interface is listed first, so the lookup has to pass over it to find
    // the recorder.
    ctx->build({{"other", [] { return std::make_shared<Other>(); }},
                {"first", [] { return std::make_shared<Recorder>("first"); }}});
    auto named = ctx->get<INamed>();
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name(), "first");
    EXPECT_TRUE(ctx->get<Other>());
    // The id exists but belongs to another type, which gives an empty result just like an unknown
    // id.
    EXPECT_FALSE(ctx->getById<Other>("first"));
    EXPECT_FALSE(ctx->getById("missing"));
}

TEST_F(BeanContextTest, RunTimeBeanSetUpOnceAndTearDownTwiceIsSafe) {
    auto ctx = std::make_shared<BeanContext>();
    auto bean = std::make_shared<Recorder>("level");
    ctx->setUp(bean);
    // The repeated setUp() and tearDown() calls must add nothing: the log holds one inject, one
    // post and one destroy. The single "ping level" comes from the dispatch between them.
    ctx->setUp(bean);
    Event ping("ping");
    ctx->bus()->dispatch(ping);
    ctx->tearDown(bean);
    ctx->tearDown(bean);
    ctx->bus()->dispatch(ping);
    EXPECT_EQ(g_log, (std::vector<std::string>{"build level", "inject level", "post level", "ping level",
                                               "destroy level"}));
    // A torn-down bean's own sends do nothing.
    Event other("ping");
    EXPECT_FALSE(bean->dispatch(other));
}

TEST_F(BeanContextTest, BusHandlersByPriorityAndRemovalDuringDispatch) {
    Bus bus;
    std::vector<int> order;
    // Declared ahead of the handlers because the high one captures low and resets it while the bus
    // is dispatching.
    Connection low, high, mid;
    low = bus.addHandler("e", [&](Event&) { order.push_back(0); });
    high = bus.addHandler(
        "e",
        [&](Event&) {
            order.push_back(10);
            low.reset(); // removed while the dispatch is under way: not called
        },
        10);
    // Added last but called second: priority 5 falls between 10 and 0, and the handler at 0 has
    // been removed by then.
    mid = bus.addHandler(
        "e", [&](Event&) { order.push_back(5); }, 5);
    Event e("e");
    bus.dispatch(e);
    EXPECT_EQ(order, (std::vector<int>{10, 5}));
}

TEST_F(BeanContextTest, ViewHooksAnnounceAddedAndRemoved) {
    auto ctx = std::make_shared<BeanContext>();
    std::vector<std::string> seen;
    auto a = ctx->onViewAdded(
        [&](const std::shared_ptr<void>&, const std::string& c) { seen.push_back("+" + c); });
    auto r = ctx->onViewRemoved(
        [&](const std::shared_ptr<void>&, const std::string& c) { seen.push_back("-" + c); });
    auto view = std::make_shared<int>(0);
    ctx->notifyViewAdded(view, "MainMenuView");
    ctx->notifyViewRemoved(view, "MainMenuView");
    // Only the added hook is dropped, so the next announcement must leave the list unchanged.
    a.reset();
    ctx->notifyViewAdded(view, "GameView");
    EXPECT_EQ(seen, (std::vector<std::string>{"+MainMenuView", "-MainMenuView"}));
}

TEST_F(BeanContextTest, ErrorInHandlerIsCaughtAtTheBoundary) {
    Bus bus;
    bool after = false;
    // Priority 1 makes the throwing handler run first, so the flag can be set only if the bus goes
    // on after the exception.
    auto a = bus.addHandler(
        "e", [](Event&) { throw std::invalid_argument("Malformed SndID: x"); }, 1);
    auto b = bus.addHandler("e", [&](Event&) { after = true; });
    Event e("e");
    EXPECT_NO_THROW(bus.dispatch(e));
    EXPECT_TRUE(after);
}
