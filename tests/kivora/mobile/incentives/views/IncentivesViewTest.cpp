/*
 * Runs the incentives screen inside a real navigator and stage, with a fake HTTP client in place
 * of the network and a clock set by hand. show() pushes the screen, answer() and fail() settle its
 * newest JSON-RPC call, and turn() runs the deferred work and the layout before a test looks at
 * the result. The network context and the screen's static reward data outlive a single view, so
 * the fixture resets both around each test. Several tests rely on that lasting state to check what
 * a later visit already knows.
 */
#include "kivora/mobile/incentives/views/IncentivesView.h"

#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "kivora/mobile/incentives/components/TextEntry.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/TextMeasurer.h"
#include "platform/log/Log.h"
#include "platform/timing/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/ViewNavigator.h"
#include "support/FakeHttpClient.h"
#include "support/FakeTextMeasurer.h"
#include "support/ScopedPrivateStorage.h"

#include "kivora/mobile/incentives/components/FerngroveInfoText.h"
#include "kivora/mobile/incentives/components/FerngrovePreview.h"
#include "kivora/mobile/incentives/components/IncentivesActionBar.h"
#include "kivora/mobile/incentives/components/IncentivesPanel.h"
#include "kivora/mobile/incentives/views/IncentivesViewSkin.h"
#include "platform/display/Label.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/VScroller.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;

// A fixed wall time from which tests subtract elapsed times, so their results don't depend on when
// they run.
constexpr platform::TimeMs NOW = 1'700'000'000'000;

// The members are public because the state table further down calls answer() and fail() through a
// plain IncentivesViewTest reference, which protected access would refuse inside a test's derived
// class.
class IncentivesViewTest : public ::testing::Test {
public:
    void SetUp() override {
        platform::Log::setSink([](platform::LogLevel, std::string_view, std::string_view) {});
        storage = std::make_unique<platform::test::ScopedPrivateStorage>();
        clock = std::make_shared<platform::Clock>();
        clock->setWallTimeMs(NOW);
        platform::Clock::setCurrent(clock);
        http = std::make_shared<platform::test::FakeHttpClient>();
        // The reset must come before the client and the server URL are set, since both belong to
        // the context that it replaces.
        FGNetworkContext::reset();
        FGNetworkContext::current().setHttpClient(http);
        FGNetworkContext::current().proxy().setServerURL("http://maker.test/rpc");
        IncentivesView::resetShared();
        platform::TextMeasurer::setCurrent(std::make_shared<platform::test::FakeTextMeasurer>());
        // The layout manager has to be current before the stage is attached to it. The returned
        // connection is kept in layoutPass, so the attachment lasts until TearDown().
        platform::LayoutManager::setCurrent(std::make_shared<platform::LayoutManager>());
        stage = platform::Stage::create(480, 800);
        layoutPass = platform::LayoutManager::current().attach(*stage);
        navigator = std::make_shared<platform::ViewNavigator>();
        // With transitions off, a test can look at the new view right after applyPendingNow()
        // instead of waiting for an animation.
        navigator->setTransitionsEnabled(false);
        navigator->registerView("MainMenuView", [] { return std::make_shared<platform::View>(); });
        navigator->registerView("IncentivesView", [] { return std::make_shared<IncentivesView>(); });
        stage->addChild(navigator);
        // The menu lies at the bottom of the stack, so closing the incentives screen has a view to
        // return to.
        navigator->pushView("MainMenuView");
        navigator->applyPendingNow();
    }
    void TearDown() override {
        // The views and the stage go before the managers they use. Objects already removed from
        // the stage are released while the layout manager and the text measurer are still set.
        navigator.reset();
        layoutPass.reset();
        stage.reset();
        platform::DisplayObject::releaseRemovedObjects();
        platform::LayoutManager::setCurrent(nullptr);
        platform::TextMeasurer::setCurrent(nullptr);
        FGNetworkContext::reset();
        IncentivesView::resetShared();
        storage.reset();
        platform::Log::setSink({});
    }

    std::shared_ptr<IncentivesView> show(std::optional<std::string> installDate = std::nullopt) {
        // The install date travels as the view's data, a decimal string of milliseconds. Without
        // one the view gets an empty optional.
        navigator->pushView("IncentivesView", installDate);
        navigator->applyPendingNow();
        turn();
        // The cast gives null when another view is active.
        return std::dynamic_pointer_cast<IncentivesView>(navigator->activeView());
    }
    void turn() {
        // Deferred calls run first, so what they change is laid out in the same turn.
        clock->runDeferred();
        stage->layout();
        stage->endTurn();
    }
    // A fresh network library with the test's client, as the application hands it over.
    void restartNetwork() {
        // The same fake client is handed over again, so requests made before the restart stay in
        // its list and calls() still counts them.
        FGNetworkContext::reset();
        FGNetworkContext::current().setHttpClient(http);
        FGNetworkContext::current().proxy().setServerURL("http://maker.test/rpc");
    }
    std::vector<std::pair<platform::test::FakeHttpClient::Request, json>> calls(const std::string& method) {
        std::vector<std::pair<platform::test::FakeHttpClient::Request, json>> out;
        // Requests that were already answered or failed stay in the list, so the result is a
        // history in sending order and its last entry is the newest call.
        for (const auto& r : http->requests()) {
            json body = json::parse(r.body, nullptr, false);
            if (body.value("method", "") == method) out.emplace_back(r, body);
        }
        return out;
    }
    void answer(const std::string& method, const json& result) {
        // Two ids are in play: the HTTP request's id tells the fake client which request to
        // settle, and the JSON-RPC id is copied from the request body into the reply so that the
        // two belong together. A failed ASSERT leaves only this helper; the calling test goes on.
        auto c = calls(method);
        ASSERT_FALSE(c.empty());
        http->respondOk(c.back().first.id,
                        json{{"jsonrpc", "2.0"}, {"id", c.back().second["id"]}, {"result", result}}.dump());
        http->pump();
        turn();
    }
    void fail(const std::string& method) {
        auto c = calls(method);
        ASSERT_FALSE(c.empty());
        // The request fails at the HTTP level, so the screen sees a connection failure and not a
        // JSON-RPC reply carrying an error.
        http->fail(c.back().first.id);
        http->pump();
        turn();
    }
    // A finger down and up at the middle of the object, as the player taps it.
    void tap(const platform::DisplayObject& target) {
        // Bounds taken against nullptr are in stage coordinates, as the pointer calls expect. The
        // tap goes through the stage, so it also shows that the target can be reached at that
        // point.
        const auto box = target.getBounds(nullptr);
        const platform::Point p{box.x + box.width / 2, box.y + box.height / 2};
        stage->pointerDown(p);
        stage->pointerUp(p);
        turn();
    }
    void type(const char* text) {
        // SDL delivers the text to the stage, not to a given entry, so the entry must be tapped
        // first. The event starts zeroed and one byte less than the buffer is copied, which keeps
        // the text terminated; longer text is cut.
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
        stage->handleSdlEvent(e);
        turn();
    }
    // Shown and wholly inside the window.
    bool shownInWindow(const platform::DisplayObject& o) const {
        const auto box = o.getBounds(nullptr);
        // An object without size doesn't count as shown, while one that just touches the window's
        // edge does.
        return o.isOnStage() && box.width > 0 && box.height > 0 && box.x >= 0 && box.y >= 0 &&
               box.x + box.width <= stage->stageWidth() && box.y + box.height <= stage->stageHeight();
    }
    static int panelsIn(const platform::DisplayObjectContainer& c) {
        int n = 0;
        for (const auto& child : c.children()) {
            // The search also goes down into a panel it has counted, so nested panels add to the
            // result.
            if (std::dynamic_pointer_cast<incentives::IncentivesPanel>(child)) ++n;
            if (auto sub = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(child))
                n += panelsIn(*sub);
        }
        return n;
    }
    static void press(platform::DisplayObject& target) {
        // The click goes straight to the target without asking the stage what lies under the
        // pointer, unlike tap().
        platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
        target.dispatchEvent(click);
    }
    std::shared_ptr<IncentivesView> availableScreen() {
        // This needs a network service that has no status yet, because answer() settles the
        // request that show() sets off.
        auto view = show();
        answer("Incentives.getRewardInfo", {{"reward", {{"amount", 500}}}, {"available", true}});
        return view;
    }

    std::unique_ptr<platform::test::ScopedPrivateStorage> storage;
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::test::FakeHttpClient> http;
    std::shared_ptr<platform::Stage> stage;
    platform::Connection layoutPass;
    std::shared_ptr<platform::ViewNavigator> navigator;
};

TEST_F(IncentivesViewTest, WithinFifteenMinutesOfTheFirstStartThePlayerIsAskedToComeBack) {
    const struct {
        platform::TimeMs elapsed;
        const char* delay; // nullptr: the status is asked for
    } cases[] = {
        {600000, "Please come back after 5 minutes\nto receive your reward!"},
        {870000, "Please come back after 1 minute\nto receive your reward!"},
        {60000, "Please come back after 14 minutes\nto receive your reward!"},
        {900000, nullptr},
    };
    std::size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        auto view = show(std::to_string(NOW - c.elapsed));
        ASSERT_TRUE(view);
        if (c.delay) {
            EXPECT_EQ(view->viewState(), IncentivesView::REWARD_DELAYED);
            EXPECT_EQ(IncentivesView::delayInfo(), c.delay);
        } else {
            EXPECT_EQ(view->viewState(), IncentivesView::LOADING);
            ++asked;
        }
        // The count runs over the whole test, so a delayed visit that asked for the status would
        // push it above the expected number.
        EXPECT_EQ(calls("Incentives.getRewardInfo").size(), asked);
        // handleClose() leaves the change of view pending in the navigator, and applyPendingNow()
        // carries it out.
        view->handleClose();
        navigator->applyPendingNow();
        EXPECT_EQ(navigator->activeViewClass(), "MainMenuView");
    }
}

TEST_F(IncentivesViewTest, WithoutAnInstallDateTheStatusIsAskedAtOnce) {
    auto view = show();
    EXPECT_EQ(view->viewState(), IncentivesView::LOADING);
    // errorMessage() holds the prompt as well as real errors, so it has text before anything has
    // gone wrong.
    EXPECT_EQ(view->errorMessage(), "Get your Reward!");
    EXPECT_EQ(calls("Incentives.getRewardInfo").size(), 1u);
}

TEST_F(IncentivesViewTest, TheStatusAnswerChoosesTheState) {
    const struct {
        const char* name;
        json result;
        bool failed;
        const char* state;
        const char* message;
    } cases[] = {
        {"available",
         {{"reward", {{"amount", 500}}}, {"available", true}},
         false,
         "rewardAvailable",
         "Get your Reward!"},
        {"taken",
         {{"reward", {{"amount", 500}}}, {"available", false}},
         false,
         "rewardUnavailable",
         "Already received reward!"},
        {"no reward", {{"available", true}}, false, "loading", "Get your Reward!"},
        {"failure", nullptr, true, "rewardUnavailable", "Please try again later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new service the second round would start from the first round's status and
        // send no request of its own.
        restartNetwork();
        auto view = show();
        if (c.failed)
            fail("Incentives.getRewardInfo");
        else
            answer("Incentives.getRewardInfo", c.result);
        EXPECT_EQ(view->viewState(), c.state);
        EXPECT_EQ(view->errorMessage(), c.message);
        view->handleClose();
        navigator->applyPendingNow();
    }
    // The reward text is static and was set by the rounds that carried an amount. Neither the
    // answer without a reward nor the failure has cleared it.
    EXPECT_EQ(IncentivesView::rewardInfo(), "500 Gold Coins");
}

TEST_F(IncentivesViewTest, TheClaimChecksItsEntriesBeforeAnythingIsSent) {
    auto view = availableScreen();
    ASSERT_EQ(view->viewState(), IncentivesView::REWARD_AVAILABLE);
    // The button and the direct call to handleGetItem() below lead to the same check. The user
    // name is looked at first, so a missing name is reported even when the password is missing
    // too.
    press(*view->getItemButton());
    EXPECT_EQ(view->errorMessage(), "Enter Username.");
    view->passwordField()->setText("secret");
    view->handleGetItem();
    EXPECT_EQ(view->errorMessage(), "Enter Username.");
    view->passwordField()->setText("");
    view->userNameField()->setText("player");
    view->handleGetItem();
    EXPECT_EQ(view->errorMessage(), "Enter Password.");
    EXPECT_TRUE(calls("Incentives.getReward").empty());
}

TEST_F(IncentivesViewTest, AFailedClaimShowsTheErrorAndLeavesTheFormUsable) {
    auto view = availableScreen();
    view->userNameField()->setText("player");
    view->passwordField()->setText("pa55");
    // The mask has one star for each of the four characters. It affects the display only; the
    // request checked below carries the typed text.
    EXPECT_EQ(view->passwordField()->shownText(), "****");
    view->handleGetItem();
    EXPECT_EQ(view->errorMessage(), "Getting Reward...");
    EXPECT_FALSE(view->getItemButton()->enabled());
    EXPECT_EQ(IncentivesView::userName(), "player");
    auto claim = calls("Incentives.getReward");
    ASSERT_EQ(claim.size(), 1u);
    EXPECT_EQ(claim[0].second["params"][0]["userId"], "player");
    EXPECT_EQ(claim[0].second["params"][0]["password"], "pa55");

    fail("Incentives.getReward");
    // A failure must enable the button again and keep the form's state, otherwise the player could
    // not try a second time.
    EXPECT_TRUE(view->getItemButton()->enabled());
    EXPECT_EQ(view->errorMessage(), "Connection error");
    EXPECT_EQ(view->viewState(), IncentivesView::REWARD_AVAILABLE);

    // The entries aren't filled in again here, so they must have kept their text through the
    // failure for a second request to go out.
    view->handleGetItem();
    answer("Incentives.getReward", true);
    EXPECT_EQ(view->viewState(), IncentivesView::REWARD_RECEIVED);

    // Every later visit in the run knows the reward was taken, without asking.
    view->handleClose();
    navigator->applyPendingNow();
    auto again = show();
    EXPECT_EQ(again->viewState(), IncentivesView::REWARD_UNAVAILABLE);
    EXPECT_EQ(again->errorMessage(), "Already received reward!");
    EXPECT_EQ(calls("Incentives.getRewardInfo").size(), 1u);
}

TEST_F(IncentivesViewTest, TheInfoTextCarriesTheRewardKnownWhenTheScreenIsMade) {
    // This view was made before the answer arrived, so its text says "your reward" and doesn't
    // change when the amount comes in. The second view is made with the amount known and names it.
    auto first = availableScreen();
    EXPECT_EQ(first->infoTopText(),
              "Enter your Ferngrove username to get\nyour reward\nNot a member yet? Go to");
    first->handleClose();
    navigator->applyPendingNow();
    auto second = show();
    EXPECT_EQ(second->infoTopText(),
              "Enter your Ferngrove username to get\n500 Gold Coins\nNot a member yet? Go to");
}

TEST_F(IncentivesViewTest, EveryStateDrawsItsFrameItsPanelAndACloseButtonThatLeaves) {
    const struct {
        const char* state;
        // Takes a freshly shown screen, which is loading, to the state under test. The loading
        // case therefore has nothing to do.
        std::function<void(IncentivesViewTest&)> reach;
    } cases[] = {
        {IncentivesView::LOADING, [](IncentivesViewTest&) {}},
        {IncentivesView::REWARD_AVAILABLE,
         [](IncentivesViewTest& t) {
             t.answer("Incentives.getRewardInfo", {{"reward", {{"amount", 500}}}, {"available", true}});
         }},
        {IncentivesView::REWARD_UNAVAILABLE,
         [](IncentivesViewTest& t) { t.fail("Incentives.getRewardInfo"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // A fresh service each time: it keeps the status it was given.
        restartNetwork();
        auto view = show();
        ASSERT_TRUE(view);
        c.reach(*this);
        ASSERT_EQ(view->viewState(), c.state);
        auto frame = std::dynamic_pointer_cast<incentives::IncentivesViewSkin>(view->skin());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->currentState(), "normal");
        EXPECT_EQ(frame->actionBar()->skin()->currentState(), "title");
        EXPECT_EQ(frame->actionBar()->titleLabel()->text(), IncentivesView::TITLE);
        EXPECT_TRUE(shownInWindow(*frame->actionBar()->titleLabel()));

        // The state's panel, alone, inside the content on its background rectangle.
        auto panel = view->currentPanel();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(frame->contentGroup()->contains(panel.get()));
        EXPECT_TRUE(shownInWindow(*panel));
        EXPECT_TRUE(shownInWindow(*view->messageLabel()));
        // Counting through the whole group shows that the panel of the state before was taken out
        // and not just covered.
        EXPECT_EQ(panelsIn(*frame->contentGroup()), 1);
        const auto rect = frame->backgroundRect()->getBounds(nullptr);
        const auto content = frame->contentGroup()->getBounds(nullptr);
        // The group's width is in its own units and the rectangle's bounds are in stage units,
        // hence the factor. At scale 1, a group 400 wide needs a rectangle 395 wide.
        EXPECT_NEAR(rect.width, frame->contentGroup()->width() * frame->scale() - 5, 0.5);
        EXPECT_GT(rect.height, 0);
        EXPECT_LE(content.y + 5, rect.y + rect.height + 5);
        // Layout bounds alone don't prove that anything is painted, so the stage is rendered and a
        // filled rectangle of the same size, to within one unit, is looked for.
        platform::RecordingRenderer renderer(480, 800);
        stage->render(renderer);
        bool rectDrawn = false;
        for (const auto& call : renderer.callsOf(platform::RecordingRenderer::Call::Kind::FillRect))
            rectDrawn = rectDrawn || (std::abs(call.outputRect.width - rect.width) < 1 &&
                                      std::abs(call.outputRect.height - rect.height) < 1);
        EXPECT_TRUE(rectDrawn);

        auto close = view->closeButton();
        ASSERT_TRUE(close);
        EXPECT_TRUE(shownInWindow(*close));
        tap(*close);
        navigator->applyPendingNow();
        EXPECT_EQ(navigator->activeViewClass(), "MainMenuView");
    }
}

TEST_F(IncentivesViewTest, TypingShowsInTheEntriesAndThePasswordOnlyMasked) {
    auto view = availableScreen();
    ASSERT_EQ(view->viewState(), IncentivesView::REWARD_AVAILABLE);
    const struct {
        std::shared_ptr<TextEntry> field;
        const char* typed;
        const char* shown;
    } cases[] = {{view->userNameField(), "player", "player"}, {view->passwordField(), "pa55", "****"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(shownInWindow(*c.field));
        // The tap gives the entry the focus, without which the typed text would not reach it.
        tap(*c.field);
        type(c.typed);
        EXPECT_EQ(c.field->text(), c.typed);
        // What the entry draws: its own label, on the stage, with the shown text.
        auto label = std::dynamic_pointer_cast<platform::Label>(c.field->getChildAt(0));
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->isOnStage());
        EXPECT_EQ(label->text(), c.shown);
    }
    // The claim goes out with the typed words; the password is not kept.
    tap(*view->getItemButton());
    EXPECT_EQ(IncentivesView::userName(), "player");
    EXPECT_EQ(view->errorMessage(), "Getting Reward...");
}

TEST_F(IncentivesViewTest, TheInvitationLinkOpensTheMakersPage) {
    ::setenv(IncentivesView::WEB_URL_SETTING, "https://world.example", 1);
    // In record-only mode the opener notes the URL and starts no browser. The mode, the record and
    // the environment setting are shared by the whole process, so they are put back at the end.
    platform::UrlOpener::setRecordOnly(true);
    platform::UrlOpener::clearRecorded();
    auto view = availableScreen();
    auto link = view->preview()->info()->linkLabel();
    ASSERT_TRUE(shownInWindow(*link));
    tap(*link);
    // The address opened is the setting with "/m" added.
    EXPECT_EQ(platform::UrlOpener::recorded(), std::vector<std::string>{"https://world.example/m"});
    platform::UrlOpener::clearRecorded();
    platform::UrlOpener::setRecordOnly(false);
    ::unsetenv(IncentivesView::WEB_URL_SETTING);
}

TEST_F(IncentivesViewTest, AReplyAfterTheScreenClosedChangesNothing) {
    std::weak_ptr<IncentivesView> weak;
    {
        // The inner scope drops the test's own pointer to the view. After releaseRemovedObjects()
        // nothing may hold the view, although its request is still waiting for a reply.
        auto view = show();
        weak = view;
        view->handleClose();
        navigator->applyPendingNow();
        turn();
    }
    platform::DisplayObject::releaseRemovedObjects();
    EXPECT_TRUE(weak.expired());
    answer("Incentives.getRewardInfo", {{"reward", {{"amount", 500}}}, {"available", true}});
    EXPECT_EQ(navigator->activeViewClass(), "MainMenuView");
    // The service kept the answer; the next visit shows it at once.
    auto again = show();
    EXPECT_EQ(again->viewState(), IncentivesView::REWARD_AVAILABLE);
}

TEST_F(IncentivesViewTest, TheSkinScaleIsTheFramesScaleAndOneWithoutAFrame) {
    // A view that was never shown has no skin, and its scale is 1.
    EXPECT_EQ(IncentivesView().skinScale(), 1);
    const struct {
        int width, height;
        // The smaller of width / 480 and height / 800 wins: 1024 / 480 is about 2.13 and 600 / 800
        // is 0.75, so the last case scales to 0.75.
        double scale;
    } cases[] = {{480, 800, 1}, {960, 1600, 2}, {1024, 600, 0.75}};
    int changes = 0;
    // Registering the class again lets the listener be attached before the navigator shows the
    // view, so a change made while the skin is set up is counted too.
    navigator->registerView("IncentivesView", [&changes] {
        auto view = std::make_shared<IncentivesView>();
        view->addEventListener(IncentivesView::SKIN_SCALE_CHANGE, [&changes](platform::Event&) { ++changes; })
            .release();
        return view;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        auto facts = std::make_shared<platform::RuntimeFacts>();
        facts->setApplicationSize(c.width, c.height);
        FGNetworkContext::current().setRuntimeFacts(facts);
        changes = 0;
        auto view = show();
        auto frame = std::dynamic_pointer_cast<incentives::IncentivesViewSkin>(view->skin());
        ASSERT_TRUE(frame);
        EXPECT_DOUBLE_EQ(frame->scale(), c.scale);
        EXPECT_DOUBLE_EQ(view->skinScale(), c.scale);
        // The scale is 1 before there is a frame, so a frame of scale 1 sends no notice.
        EXPECT_EQ(changes, c.scale == 1 ? 0 : 1);
        view->handleClose();
        navigator->applyPendingNow();
    }
}

TEST_F(IncentivesViewTest, ContentTallerThanTheWindowScrollsAndContentThatFitsStays) {
    // The content at its design size in a window half as high as the design.
    auto facts = std::make_shared<platform::RuntimeFacts>();
    facts->setApplicationSize(480, 800);
    FGNetworkContext::current().setRuntimeFacts(facts);
    navigator->setSize(480, 400);
    auto drag = [this](float fromY, float toY) {
        stage->pointerDown({240, fromY}, 1, true);
        // Ten moves 10 ms apart make a finger in motion: from 380 to 100 it goes up 28 units at a
        // time. Advancing the clock by the longest throw afterwards lets the content come to rest
        // before positions are read.
        for (int i = 1; i <= 10; ++i) {
            clock->advance(10);
            stage->pointerMove({240, fromY + (toY - fromY) * float(i) / 10}, 1, true);
        }
        stage->pointerUp({240, toY}, 1, true);
        clock->advance(platform::Scroller::MAX_THROW_MS);
        turn();
    };

    auto view = availableScreen();
    ASSERT_EQ(view->viewState(), IncentivesView::REWARD_AVAILABLE);
    auto frame = std::dynamic_pointer_cast<incentives::IncentivesViewSkin>(view->skin());
    auto scroller = frame->scroller();
    const float barBottom = scroller->y();
    EXPECT_EQ(scroller->height(), 400 - barBottom);
    EXPECT_EQ(scroller->mask(), platform::Mask::rectangle(0, 0, scroller->width(), scroller->height()));
    ASSERT_GT(scroller->contentHeight(), scroller->visibleHeight());
    const auto shownByScroller = [&](const platform::DisplayObject& o) {
        // The scroller's own height is added to a stage coordinate, which works here because the
        // frame's scale is 1 at 480 x 800.
        const auto box = o.getBounds(nullptr);
        const float top = scroller->localToGlobal({0, 0}).y;
        return box.y >= top && box.y + box.height <= top + scroller->height();
    };
    // The claim button lies below the window until the content is dragged up.
    EXPECT_FALSE(shownByScroller(*view->getItemButton()));
    // Both positions are read before dragging, as the later checks compare the movement against
    // them.
    const float contentTop = frame->contentGroup()->getBounds(nullptr).y;
    const float rectTop = frame->backgroundRect()->getBounds(nullptr).y;
    // Two drags of 280 units take the content to the end of its range, where the position must
    // equal the maximum exactly.
    drag(380, 100);
    drag(380, 100);
    const float moved = scroller->maxScrollPosition();
    EXPECT_EQ(scroller->verticalScrollPosition(), moved);
    EXPECT_NEAR(frame->contentGroup()->getBounds(nullptr).y, contentTop - moved, 0.5);
    EXPECT_TRUE(shownByScroller(*view->getItemButton()));
    // The rectangle behind the content moves with it.
    EXPECT_NEAR(frame->backgroundRect()->getBounds(nullptr).y, rectTop - moved, 0.5);
    // A tap on the scrolled button still claims (the entries are empty: the check answers).
    tap(*view->getItemButton());
    EXPECT_EQ(view->errorMessage(), "Enter Username.");

    view->handleClose();
    navigator->applyPendingNow();
    // The old service still knows the reward is available, so a new one is needed to get the short
    // loading panel.
    restartNetwork();
    auto loading = show();
    ASSERT_EQ(loading->viewState(), IncentivesView::LOADING);
    auto fits = std::dynamic_pointer_cast<incentives::IncentivesViewSkin>(loading->skin())->scroller();
    EXPECT_LE(fits->contentHeight(), fits->visibleHeight());
    // The same drag on content that fits must leave the position at 0.
    drag(380, 100);
    EXPECT_EQ(fits->verticalScrollPosition(), 0);
}

} // namespace
} // namespace kivora::mobile::test
