/*
 * Tests the popup layer: where popups open, the modal blocker, closing in the middle of a
 * dispatch, and the way of the back key. BackKeyPopup listens for that key on its layer while it
 * is on the stage, and closes itself when the key comes. Removal has two steps: the popup counts
 * as closed at once, but its display object stays in the layer until the next turn, so that a
 * running dispatch can finish. The fixture lays a filled, click-logging screen below the popups to
 * show which taps get through.
 */
#include "UiFixture.h"

#include "platform/display/MouseEvent.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/UIComponent.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::testing::UiFixture;

namespace {

// A panel that, while on the stage, takes the back key for itself and closes (as game popups do).
class BackKeyPopup : public UIComponent, public PopupLayerMember {
public:
    // The log is held by reference, so it must still exist whenever the back key reaches the
    // popup.
    BackKeyPopup(std::string name, std::vector<std::string>& log) : m_log(log) {
        setName(std::move(name));
        // The key listener is added on joining the stage and not in the constructor, because
        // popupLayer() is null until addPopup() has taken the popup in.
        m_bag += addEventListener(ADDED_TO_STAGE, [this](Event&) {
            m_backKey = popupLayer()->onBackKey(
                [this](Event& e) {
                    // Stopping the propagation keeps the key from bubbling to the stage, and
                    // preventing the default tells later handlers that it is taken. Other popups
                    // listening on the same layer still get it, so one key closes them all.
                    e.stopPropagation();
                    e.preventDefault();
                    m_log.push_back(this->name() + ".back");
                    close();
                },
                30);
        });
        m_bag += addEventListener(REMOVED_FROM_STAGE, [this](Event&) { m_backKey.reset(); });
    }
    void close() {
        ++closes;
        // There is no layer before the popup is opened or after the layer is destroyed; then
        // close() only counts.
        if (auto layer = popupLayer()) layer->removePopup(this);
    }
    int closes = 0;

protected:
    void updateDisplayList(float w, float h) override {
        graphics().clear();
        graphics().fillRect(0, 0, w, h, 0x000000, 0.3f);
    }

private:
    std::vector<std::string>& m_log;
    // Held only while the popup is on the stage. The two listeners that set and reset it live in
    // m_bag as long as the popup.
    Connection m_backKey;
    ConnectionBag m_bag;
};

class PopupManagerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        screen = std::make_shared<DisplayObjectContainer>();
        // The fill gives the screen an area to hit, so that taps which no popup takes end up in
        // the log.
        screen->graphics().fillRect(0, 0, 1024, 600, 0x336699);
        stage->addChild(screen);
        screen->addEventListener(MouseEvent::CLICK, [this](Event&) { log.push_back("screen.click"); })
            .release();
    }
    PopupManager& popups() { return *popupLayer; }
    std::shared_ptr<DisplayObjectContainer> screen;
    std::vector<std::string> log;
};

TEST_F(PopupManagerTest, OpensOverTheWholeApplicationOrOverAParentsArea) {
    auto whole = std::make_shared<BackKeyPopup>("whole", log);
    popups().addPopup(whole);
    turn();
    EXPECT_EQ(whole->parent(), popups().layer());
    // The last child of the stage is drawn on top, so the layer has to hold that place.
    EXPECT_EQ(stage->getChildIndex(popups().layer()), stage->numChildren() - 1);
    EXPECT_EQ(whole->width(), 1024);
    EXPECT_EQ(whole->height(), 600);

    auto strip = std::make_shared<DisplayObjectContainer>();
    strip->graphics().fillRect(0, 0, 400, 200, 0xFFFFFF);
    strip->setPosition(100, 50);
    screen->addChild(strip);
    auto notice = std::make_shared<BackKeyPopup>("notice", log);
    popups().addPopup(notice, strip);
    turn();
    EXPECT_EQ(notice->x(), 100);
    EXPECT_EQ(notice->y(), 50);
    // The width comes from what the strip draws, 400 by 200, and the place from the strip's own
    // position.
    EXPECT_EQ(notice->width(), 400);
    EXPECT_EQ(popups().parentOf(notice.get()), strip);

    // Something added to the stage later does not cover the layer once another popup opens.
    stage->addChild(std::make_shared<DisplayObjectContainer>());
    popups().addPopup(std::make_shared<BackKeyPopup>("third", log));
    EXPECT_EQ(stage->getChildIndex(popups().layer()), stage->numChildren() - 1);
    EXPECT_EQ(popups().popups().size(), 3u);
}

TEST_F(PopupManagerTest, AModalBlockerDimsAndTakesTheTapsMeantForWhatIsBelow) {
    auto small = std::make_shared<UIComponent>();
    small->setWidth(100);
    small->setHeight(100);
    popups().addPopup(small, nullptr, true);
    // Centred on the application area: (1024 - 100) / 2 = 462 and (600 - 100) / 2 = 250.
    popups().centerPopup(small.get());
    turn();
    EXPECT_EQ(small->x(), 462);
    EXPECT_EQ(small->y(), 250);
    // The blocker lies below its popup, hence index 0. It leaves together with the popup, and the
    // layer is empty after the turn.
    auto blocker = popups().layer()->getChildAt(0);
    EXPECT_EQ(blocker->name(), "modalBlocker");
    tap(10, 10);
    EXPECT_TRUE(log.empty());
    popups().removePopup(small);
    turn();
    EXPECT_EQ(popups().layer()->numChildren(), 0);
    tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"screen.click"}));
}

TEST_F(PopupManagerTest, APopupRemovingItselfInItsOwnHandlerLetsTheDispatchFinish) {
    auto popup = std::make_shared<BackKeyPopup>("p", log);
    popups().addPopup(popup);
    turn();
    // The listener captures a raw pointer, since a shared_ptr held by the popup's own listener
    // would keep the popup alive.
    popup
        ->addEventListener(MouseEvent::CLICK,
                           [this, p = popup.get()](Event&) {
                               log.push_back("popup.click");
                               p->close();
                               p->close(); // twice is harmless
                           })
        .release();
    stage->addEventListener(MouseEvent::CLICK, [&](Event&) { log.push_back("stage.click"); }).release();
    std::weak_ptr<BackKeyPopup> weak = popup;
    auto* raw = popup.get();
    // From here the layer holds the popup, so expired() below can show that it was let go. By the
    // end raw is a mere identity that may be compared but not followed.
    popup.reset();
    tap(500, 300);
    EXPECT_EQ(log, (std::vector<std::string>{"popup.click", "stage.click"}));
    EXPECT_FALSE(popups().isOpen(raw));
    EXPECT_EQ(popups().layer()->numChildren(), 1); // still there until the deferred step
    tap(500, 300);                                 // a closing popup takes no more taps
    // The second tap logs "screen.click" and then "stage.click" as it bubbles, so the entry wanted
    // is the last but one.
    EXPECT_EQ(log[log.size() - 2], "screen.click");
    turn();
    EXPECT_EQ(popups().layer()->numChildren(), 0);
    EXPECT_TRUE(weak.expired());
    popups().removePopup(raw); // closing a popup that is gone is harmless
}

TEST_F(PopupManagerTest, OneBackKeyClosesEveryPopupThatTakesItAndSkipsTheDefault) {
    auto first = std::make_shared<BackKeyPopup>("first", log);
    auto second = std::make_shared<BackKeyPopup>("second", log);
    popups().addPopup(first);
    popups().addPopup(second);
    turn();
    // Below the popups in priority: a default handling that is skipped once the key is taken.
    auto fallback = popups().onBackKey(
        [&](Event& e) {
            if (!e.isDefaultPrevented()) log.push_back("fallback");
        },
        0);
    stage->addEventListener(PopupManager::BACK_KEY, [&](Event&) { log.push_back("stage.bubble"); }).release();

    EventDispatcher application;
    auto link = popups().connectBackKey(application);
    // The last argument makes the event cancelable, so that preventDefault() shows on it and the
    // sender can tell that the key was taken.
    Event key(PopupManager::BACK_KEY, false, true);
    application.dispatchEvent(key);
    EXPECT_TRUE(key.isDefaultPrevented());
    // The popups have equal priority and answer in the order they were opened. The fallback runs
    // after them, sees the prevented default and logs nothing, and the stage is not reached.
    EXPECT_EQ(log, (std::vector<std::string>{"first.back", "second.back"}));
    EXPECT_EQ(first->closes, 1);
    EXPECT_EQ(second->closes, 1);
    turn();
    EXPECT_TRUE(popups().popups().empty());

    // With no popup left the key goes on to the default handling.
    log.clear();
    // A new event is needed, because the first one stays marked as prevented.
    Event again(PopupManager::BACK_KEY, false, true);
    application.dispatchEvent(again);
    EXPECT_FALSE(again.isDefaultPrevented());
    EXPECT_EQ(log, (std::vector<std::string>{"fallback", "stage.bubble"}));
}

TEST_F(PopupManagerTest, NothingOpensWithoutAStage) {
    auto layer = std::make_shared<PopupManager>();
    auto p = std::make_shared<UIComponent>();
    // Without a stage the call is ignored, not an error: the popup does not count as open and no
    // one takes the back key.
    layer->addPopup(p);
    EXPECT_FALSE(layer->isOpen(p.get()));
    EXPECT_FALSE(layer->dispatchBackKey());
}

TEST_F(PopupManagerTest, APopupThatClosesItselfLearnsItsLayerBeforeItJoinsTheDisplay) {
    std::vector<std::string> seen;
    auto popup = std::make_shared<BackKeyPopup>("a", seen);
    EXPECT_EQ(popup->popupLayer(), nullptr);
    popups().addPopup(popup);
    EXPECT_EQ(popup->popupLayer(), popupLayer);
    EXPECT_TRUE(popups().dispatchBackKey()) << "its back-key listener went to the layer that holds it";
    turn();
    EXPECT_FALSE(popups().isOpen(popup.get()));
    EXPECT_EQ(seen, (std::vector<std::string>{"a.back"}));
    // Once the layer is gone the popup closes quietly.
    popupLayer.reset();
    // The popup does not keep its layer alive, so popupLayer() turns null here and close() has
    // nothing to call.
    EXPECT_EQ(popup->popupLayer(), nullptr);
    popup->close();
}

} // namespace
