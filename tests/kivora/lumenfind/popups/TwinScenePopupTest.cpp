/*
 * Takes a small popup subclass through opening, dismissal, stacking, scaling and placement, and
 * checks how it holds and frees the level beneath it. The popup's button, the level and the sounds
 * share one log, so tests can compare exact sequences. Closing has two steps: close() marks the
 * popup closed and takes it off the manager's open list at once, and a later turn removes it from
 * the layer. Tests therefore run a turn before they look at the layer, and clear the log before
 * the step they measure.
 */
#include "PopupFixture.h"

#include "kivora/lumenfind/popups/PopupSkin.h"
#include "kivora/lumenfind/popups/TwinScenePopup.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheet.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/effects/Parallel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

// A game popup with a 300 x 200 picture and, on it, a 100 x 50 button that closes the popup from
// inside its own click handler. Opened over the whole 1024 x 600 stage the picture covers
// (362, 200)-(662, 400) and the button (462, 340)-(562, 390).
class TestPopup : public TwinScenePopup {
public:
    explicit TestPopup(std::vector<std::string>& log) : m_log(log) {
        auto picture = std::make_shared<platform::Shape>();
        picture->graphics().fillRect(0, 0, 300, 200, 0x224466);
        // Added before the button, so the button lies on top and takes the taps where the two
        // overlap.
        addElement(picture);
        button = std::make_shared<platform::Button>();
        button->setSize(100, 50);
        button->graphics().fillRect(0, 0, 100, 50, 0xFFFFFF);
        // The picture is centred, so it starts at (1024 - 300) / 2 = 362 and (600 - 200) / 2 =
        // 200. Adding 100 and 140 puts the button at (462, 340). The tap points in the tests
        // depend on these numbers.
        button->setPosition(100, 140);
        // The handler captures a bare this, and the connection is kept as a member so that it is
        // held no longer than the popup.
        m_clicks = button->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) {
            m_log.push_back("button.click");
            if (closesOnClick) close();
            // Still safe to touch this popup after it asked to be removed.
            m_log.push_back(popupSkin() ? "button.after" : "button.noSkin");
        });
        addElement(button);
    }
    std::shared_ptr<platform::Button> button;
    // Read at click time, so a test can switch closing off after the popup is open.
    bool closesOnClick = true;

private:
    std::vector<std::string>& m_log;
    platform::Connection m_clicks;
};

class TwinScenePopupTest : public PopupFixture {
public:
    std::shared_ptr<TestPopup> open() {
        auto popup = std::make_shared<TestPopup>(log);
        popups().addPopup(popup);
        turn();
        // The opening effect is over.
        turn(1000);
        return popup;
    }
    bool isOpen(const std::shared_ptr<TestPopup>& popup) const { return popups().isOpen(popup.get()); }
    // Differs from isOpen() between a close and the next turn: the popup is then off the open list
    // but still has the layer as its parent.
    bool onLayer(const std::shared_ptr<TestPopup>& popup) const {
        return popup->parent() == popups().layer();
    }

    // Both lists are compared entry by entry, so the order is part of the check: narration first,
    // then the popup flag, then the level itself.
    const std::vector<std::string> paused{"sound.pause:narration.game_narration", "level.popupActive=true",
                                          "level.pause"};
    const std::vector<std::string> resumed{"sound.unpause:narration.game_narration",
                                           "level.popupActive=false", "level.resume"};
};

TEST_F(TwinScenePopupTest, OpeningPlaysTheWhooshThenPausesTheNarrationAndTheLevel) {
    auto popup = std::make_shared<TestPopup>(log);
    popups().addPopup(popup);
    // All four entries are expected from addPopup() itself, before any turn has run.
    std::vector<std::string> expected{"sound.play:fx.popups"};
    expected.insert(expected.end(), paused.begin(), paused.end());
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(level->popupActive());
    EXPECT_TRUE(level->isPaused());
    EXPECT_EQ(popup->gameData, gameData);
    EXPECT_TRUE(popup->listensToBackKey());
    ASSERT_TRUE(popup->popupSkin());
    EXPECT_TRUE(popup->popupSkin()->completeEffect()->isPlaying());

    // The effect plays once: no second whoosh however long the popup stays open.
    turn(5000);
    EXPECT_EQ(count("sound.play:fx.popups"), 1);
    EXPECT_FALSE(popup->popupSkin()->completeEffect()->isPlaying());
    // The effect must leave the content at full size and opaque; the fixed tap points of the other
    // tests count on that size.
    auto content = popup->popupSkin()->part(PopupSkin::POPUP_CONTENT);
    EXPECT_FLOAT_EQ(content->scaleX(), 1);
    EXPECT_FLOAT_EQ(content->alpha(), 1);
}

TEST_F(TwinScenePopupTest, EveryWayOfDismissingResumesTheLevelOnceAndRemovesThePopup) {
    struct Case {
        const char* name;
        bool outsideClickClose;
        std::function<void(TwinScenePopupTest&, TestPopup&)> dismiss;
    };
    // The points follow from the picture's area: (500, 360) hits the button, (663, 300) is just
    // past the right edge at 662, and (50, 50) and (1000, 580) lie far out on the skin. The last
    // two cases dismiss the popup twice within one turn and must still resume the level only once.
    const Case cases[] = {
        {"its own button", false, [](TwinScenePopupTest& t, TestPopup&) { t.tap(500, 360); }},
        {"back key", false,
         [](TwinScenePopupTest& t, TestPopup&) { EXPECT_TRUE(t.popups().dispatchBackKey()); }},
        {"tap on the dimmed area", false, [](TwinScenePopupTest& t, TestPopup&) { t.tap(50, 50); }},
        {"tap just right of the content", false, [](TwinScenePopupTest& t, TestPopup&) { t.tap(663, 300); }},
        {"tap on the skin with outsideClickClose", true,
         [](TwinScenePopupTest& t, TestPopup&) { t.tap(1000, 580); }},
        {"back key and a tap in one turn", false,
         [](TwinScenePopupTest& t, TestPopup&) {
             t.popups().dispatchBackKey();
             // The popup is closed by now but not yet off the layer, so this tap must not set off
             // a second resume.
             t.tap(50, 50);
         }},
        {"close called twice", false,
         [](TwinScenePopupTest&, TestPopup& p) {
             p.close();
             p.close();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The popup leaves an inactive level alone, so each case has to start with an active one.
        level->setActive(true);
        auto popup = open();
        popup->setOutsideClickClose(c.outsideClickClose);
        ASSERT_EQ(log.size(), 4u); // whoosh and the pause
        log.clear();

        c.dismiss(*this, *popup);
        EXPECT_TRUE(popup->closed());
        EXPECT_FALSE(isOpen(popup));
        turn();
        EXPECT_FALSE(onLayer(popup));
        EXPECT_FALSE(popup->listensToBackKey());
        // Only the first case taps the button. Its "button." entries are left out so that one
        // expected list fits all the cases.
        std::vector<std::string> rest;
        for (const auto& entry : log)
            if (entry.rfind("button.", 0) != 0) rest.push_back(entry);
        EXPECT_EQ(rest, resumed);
        EXPECT_FALSE(level->popupActive());
        EXPECT_FALSE(level->isPaused());
    }
}

TEST_F(TwinScenePopupTest, APopupRemovingItselfFromItsOwnHandlerFinishesThatHandler) {
    auto popup = open();
    log.clear();
    tap(500, 360);
    // Whatever close() logs falls between these two entries, because it runs inside the click
    // handler.
    EXPECT_EQ(log.front(), "button.click");
    EXPECT_EQ(log.back(), "button.after");
    // Still on the layer until the deferred removal, but it takes no more input.
    EXPECT_TRUE(onLayer(popup));
    // Sent before any turn has run, so the button is still on the layer and only the closed state
    // can keep the click out.
    tap(500, 360);
    EXPECT_EQ(count("button.click"), 1);
    turn();
    EXPECT_FALSE(onLayer(popup));
    // With the test's own pointer reset, a reference left in the manager, the layer or a handler
    // would keep the popup alive and fail the check.
    std::weak_ptr<TestPopup> weak = popup;
    popup.reset();
    turn();
    EXPECT_TRUE(weak.expired());
}

TEST_F(TwinScenePopupTest, TapsOnTheContentOnlyReachTheContent) {
    auto popup = open();
    // Otherwise the tap on the button would close the popup and the later taps would find nothing
    // to hit.
    popup->closesOnClick = false;
    log.clear();
    tap(500, 360); // the button
    tap(400, 250); // the picture
    tap(362, 200); // its top-left corner
    turn();
    // Both entries come from the one tap on the button. The taps on the picture add nothing, and
    // there is no resume entry.
    EXPECT_EQ(log, (std::vector<std::string>{"button.click", "button.after"}));
    EXPECT_TRUE(isOpen(popup));
    EXPECT_TRUE(level->isPaused());
}

TEST_F(TwinScenePopupTest, OutsideClickCloseLeavesTapsOnTheContentAlone) {
    auto popup = open();
    popup->closesOnClick = false;
    // With the flag on, a tap on the picture must still not pass for a tap on the skin around it.
    popup->setOutsideClickClose(true);
    tap(400, 250);
    tap(500, 360);
    turn();
    EXPECT_TRUE(isOpen(popup));
    EXPECT_EQ(count("button.click"), 1);
}

TEST_F(TwinScenePopupTest, OneBackKeyClosesTwoPopupsEachThroughClose) {
    auto first = open();
    auto second = open();
    // Each popup logs a pause of its own on opening, even over a level already paused. Resuming is
    // not symmetric: two pauses are followed by a single resume.
    EXPECT_EQ(count("level.pause"), 2);
    log.clear();

    // One dispatch has to reach both popups, so the first to take the key must not keep it from
    // the other.
    bool prevented = popups().dispatchBackKey();
    EXPECT_TRUE(prevented);
    EXPECT_TRUE(first->closed());
    EXPECT_TRUE(second->closed());
    // The level runs again once, when the last popup over it goes.
    EXPECT_EQ(count("sound.unpause:narration.game_narration"), 1);
    EXPECT_EQ(count("level.resume"), 1);
    EXPECT_FALSE(level->isPaused());
    EXPECT_FALSE(level->popupActive());
    turn();
    EXPECT_FALSE(onLayer(first));
    EXPECT_FALSE(onLayer(second));
    EXPECT_TRUE(popups().popups().empty());
}

TEST_F(TwinScenePopupTest, TheBackKeyStopsAtThePopupsAndNeverReachesTheScreens) {
    int screenHeard = 0;
    auto screen = std::make_shared<platform::DisplayObjectContainer>();
    stage->addChildAt(screen, 0);
    // The counter goes up in a listener on the popup layer. It stays 0 while an open popup takes
    // the key and becomes 1 on the dispatch after that popup is gone.
    auto layerHeard = popups().layer()->addEventListener(platform::PopupManager::BACK_KEY,
                                                         [&](platform::Event&) { ++screenHeard; });
    auto popup = open();
    EXPECT_TRUE(popups().dispatchBackKey());
    EXPECT_EQ(screenHeard, 0);
    EXPECT_EQ(screen->parent(), stage);
    turn();
    // With the popup gone the key is no longer taken.
    EXPECT_FALSE(popups().dispatchBackKey());
    EXPECT_EQ(screenHeard, 1);
}

TEST_F(TwinScenePopupTest, TheLevelStaysHeldWhileAnyGamePopupCoversIt) {
    // Either order of closing: the level never runs under the popup left open.
    for (bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst);
        // Both popups of a round are closed by its end, so the second round opens over a running
        // level again.
        auto first = open();
        auto second = open();
        log.clear();
        (firstGoesFirst ? first : second)->close();
        turn();
        EXPECT_TRUE(isOpen(firstGoesFirst ? second : first));
        EXPECT_TRUE(level->isPaused());
        EXPECT_TRUE(level->popupActive());
        // A short resume followed by a new pause would still leave isPaused() true, and only the
        // log would show it.
        EXPECT_EQ(count("level.resume"), 0);
        EXPECT_EQ(count("sound.unpause:narration.game_narration"), 0);
        (firstGoesFirst ? second : first)->close();
        turn();
        EXPECT_FALSE(level->isPaused());
        EXPECT_FALSE(level->popupActive());
        EXPECT_EQ(count("level.resume"), 1);
        EXPECT_EQ(count("sound.unpause:narration.game_narration"), 1);
    }
}

TEST_F(TwinScenePopupTest, APopupTakenOffWithoutClosingLetsGoOfTheLevel) {
    auto first = open();
    auto second = open();
    // Takes the popup off without calling close(). If it kept its hold on the level, closing the
    // second popup would leave the level paused.
    popups().removePopup(first.get());
    turn();
    EXPECT_TRUE(level->isPaused());
    second->close();
    turn();
    EXPECT_FALSE(level->isPaused());
    EXPECT_FALSE(level->popupActive());
}

TEST_F(TwinScenePopupTest, WithoutARunningLevelThePopupLeavesLevelAndNarrationAlone) {
    struct Case {
        const char* name;
        std::function<void(TwinScenePopupTest&)> arrange;
    };
    const Case cases[] = {
        {"no bean context", [](TwinScenePopupTest&) { RuntimeInjector::setContext(nullptr); }},
        {"no current level", [](TwinScenePopupTest& t) { t.gameData->setCurrentLevel(nullptr); }},
        {"a level no longer active", [](TwinScenePopupTest& t) { t.level->setActive(false); }},
        {"a word popping", [](TwinScenePopupTest&) { LMFGlobals::PoppingWord = "vase"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This line and the next three undo what the case before arranged: a null context, a
        // missing level, an inactive level or a popping word.
        usePopupContext();
        gameData->setCurrentLevel(level);
        level->setActive(true);
        LMFGlobals::PoppingWord.clear();
        c.arrange(*this);
        log.clear();

        auto popup = open();
        EXPECT_TRUE(popups().dispatchBackKey());
        turn();
        EXPECT_FALSE(onLayer(popup));
        // The opening whoosh may still be logged, so the entries are searched for level and
        // narration instead of expecting an empty log.
        for (const auto& entry : log) {
            EXPECT_EQ(entry.find("level."), std::string::npos) << entry;
            EXPECT_EQ(entry.find("narration"), std::string::npos) << entry;
        }
        EXPECT_FALSE(level->popupActive());
    }
}

TEST_F(TwinScenePopupTest, EachPopupMakesItsOwnButtonSheetFromTheAssetsBundle) {
    writeAssetsBundle(R"({"scaleDifference": 1, "popups_buttons_png": {"file": "missing.png"},
                          "popups_buttons_xml": {"file": "buttons.xml"}})");
    // Has to be on disk before the first popup is made, since its single frame is looked up below.
    std::ofstream(assets / "buttons.xml")
        << R"(<TextureAtlas><SubTexture name="ok0001" x="0" y="0" width="20" height="10"/></TextureAtlas>)";
    int changes = 0;
    auto a = std::make_shared<TestPopup>(log);
    // Attached before the popup opens, and to a alone, so the one change counted is a getting its
    // sheet. The sheet made for b is not heard here.
    auto listener =
        a->addEventListener(TwinScenePopup::SHEET_DATA_CHANGE, [&](platform::Event&) { ++changes; });
    popups().addPopup(a);
    auto b = open();
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(a->sheetData());
    ASSERT_TRUE(b->sheetData());
    EXPECT_NE(a->sheetData(), b->sheetData());
    EXPECT_TRUE(a->sheetData()->frameByName("ok0001"));
    // The picture is missing: the sheet has frames but no bitmap, and nothing breaks.
    EXPECT_FALSE(a->sheetData()->bitmapData());
    // Setting the sheet it already has is no change, so no event follows and the count stays at 1.
    a->setSheetData(a->sheetData());
    EXPECT_EQ(changes, 1);
}

TEST_F(TwinScenePopupTest, TheSkinScalesTheContentByTheBundlesScaleDifference) {
    struct Case {
        const char* bundle;
        double sheetScale;
    };
    // The scale is one divided by scaleDifference: 1 / 2 = 0.5 and 1 / 0.5 = 2. A zero or an
    // absent value gives 1, so nothing is divided by zero.
    const Case cases[] = {
        {R"({"scaleDifference": 2})", 0.5},
        {R"({"scaleDifference": 0.5})", 2},
        {R"({"scaleDifference": 0})", 1},
        {R"({})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        writeAssetsBundle(c.bundle);
        auto popup = open();
        auto skin = popup->popupSkin();
        EXPECT_DOUBLE_EQ(skin->sheetScale(), c.sheetScale);
        auto slot = skin->part(PopupSkin::CONTENT_GROUP);
        EXPECT_FLOAT_EQ(slot->scaleX(), float(c.sheetScale));
        // The content stays centred on the stage whatever its scale.
        platform::Rect bounds = skin->part(PopupSkin::POPUP_CONTENT)->getBounds(nullptr);
        // Half of 1024 and, on the next line, half of 600. At scale 0.5 the picture is 150 wide
        // and runs from 437 to 587, and at scale 2 it is 600 wide and runs from 212 to 812; the
        // middle is 512 both times.
        EXPECT_FLOAT_EQ(bounds.x + bounds.width / 2, 512);
        EXPECT_FLOAT_EQ(bounds.y + bounds.height / 2, 300);
        EXPECT_FLOAT_EQ(bounds.width, float(300 * c.sheetScale));
        // Closed in each round so that the next case opens its popup alone.
        popup->close();
        turn();
    }
}

TEST_F(TwinScenePopupTest, AWordPoppingHidesTheStarsAndTheBackdropAndMovesTheContentRight) {
    LMFGlobals::PoppingWord = "vase";
    auto popup = open();
    auto skin = popup->popupSkin();
    EXPECT_FALSE(skin->part(PopupSkin::STARS)->visible());
    EXPECT_FLOAT_EQ(skin->part(PopupSkin::POPUP_BACK)->alpha(), 0);
    platform::Rect bounds = skin->part(PopupSkin::POPUP_CONTENT)->getBounds(nullptr);
    // The content moves 140 to the right of the stage's middle, to 652, so the picture runs from
    // 502 to 802.
    EXPECT_FLOAT_EQ(bounds.x + bounds.width / 2, 512 + 140);
    // A popping word also keeps the popup from pausing the level.
    EXPECT_FALSE(level->isPaused());
}

TEST_F(TwinScenePopupTest, ThePopupOverATilesParentCoversOnlyThatArea) {
    auto strip = std::make_shared<platform::DisplayObjectContainer>();
    // The fill gives the strip its 600 by 400 extent, so at (100, 100) it reaches to (700, 500),
    // and the popup is centred in that area instead of on the stage.
    strip->graphics().fillRect(0, 0, 600, 400, 0x888888);
    strip->setPosition(100, 100);
    stage->addChild(strip);
    auto popup = std::make_shared<TestPopup>(log);
    popups().addPopup(popup, strip);
    turn();
    turn(1000);
    platform::Rect bounds = popup->popupSkin()->part(PopupSkin::POPUP_CONTENT)->getBounds(nullptr);
    EXPECT_FLOAT_EQ(bounds.x + bounds.width / 2, 100 + 300);
    EXPECT_FLOAT_EQ(bounds.y + bounds.height / 2, 100 + 200);
    tap(50, 50); // outside the popup's area: not a tap on its skin
    EXPECT_FALSE(popup->closed());
    // Inside the strip but outside the picture, which now covers (250, 200)-(550, 400), so this is
    // a tap on the skin and closes the popup.
    tap(120, 120);
    EXPECT_TRUE(popup->closed());
}

} // namespace
