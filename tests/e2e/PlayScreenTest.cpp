// The play screen in a player's hands: the whole application on the manual clock, taps on the stage at
// the on-screen places of the objects and buttons, and at each step what the player would see.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/components/HiddenObjectPreview.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/gameView/HiddenObjectsGroup.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/components/gameView/LeftControlBox.h"
#include "kivora/lumenfind/components/gameView/PowerupButton.h"
#include "kivora/lumenfind/components/gameView/TimerBox.h"
#include "kivora/lumenfind/components/gameView/imageMode/ImagePreviewHolder.h"
#include "kivora/lumenfind/components/gameView/letterMode/LetterPreviewHolder.h"
#include "kivora/lumenfind/components/gameView/wordMode/WordPreview.h"
#include "kivora/lumenfind/components/gameView/wordMode/WordPreviewHolder.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/level/hiddenObject/HiddenObjectEffects.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/popups/AlertPopup.h"
#include "kivora/lumenfind/popups/MoreGamesPopup.h"
#include "kivora/lumenfind/popups/MoreGamesPopupSkin.h"
#include "kivora/lumenfind/popups/TooHardPopup.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/lumenfind/views/skins/GameViewSkin.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "kivora/mobile/components/spriteSheet/BaseSpriteSheet.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/ViewNavigator.h"
#include "support/HeadlessGameTest.h"
#include "support/HeldPictureLoader.h"
#include "support/LayoutCheck.h"
#include "support/LogCapture.h"
#include "support/ShippedLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

using namespace kivora::lumenfind;

namespace {

// Every level the build ships, story and promotional.
const int LEVELS = platform::test::shippedLevels().total();
// The three parameterized suites of this file each run once per entry here. A mode added to this
// list also needs a branch in modeName: without one it would take the last name, "letter", and
// googletest does not accept two tests of the same name in one suite.
constexpr int ALL_MODES[] = {LevelConstants::MODE_IMAGE, LevelConstants::MODE_WORD,
                             LevelConstants::MODE_LETTER};

// The play screen's buttons and effects are sprite-sheet views: pictures to keep texts off.
platform::test::LayoutCheckOptions playOptions() {
    // The options tell the layout check which objects count as pictures. The test is by type: the
    // pointer form of dynamic_cast gives null for any other object instead of throwing, so the
    // predicate can be asked about whatever the display tree holds.
    platform::test::LayoutCheckOptions options;
    options.isPicture = [](const platform::DisplayObject& o) {
        return dynamic_cast<const kivora::mobile::BaseSpriteSheet*>(&o) != nullptr;
    };
    return options;
}

// Turns the mode number into the suffix of the test's name, so a failing run reads "word" instead
// of a bare index. Whatever is neither image nor word falls through to "letter".
std::string modeName(const ::testing::TestParamInfo<int>& info) {
    return info.param == LevelConstants::MODE_IMAGE  ? "image"
           : info.param == LevelConstants::MODE_WORD ? "word"
                                                     : "letter";
}

// The common ground of the suites below. Its helpers go through the stage and the navigator as a
// player does: open() asks for a record, waitForReady() turns the loop until it can be played,
// closeIntro() uncovers the scene, and taps land at positions worked out from the objects' current
// bounds. Nothing is cached, so view(), panel() and level() have to be asked again after a change
// of screen.
class PlayScreenTest : public test::HeadlessGameTest {
protected:
    // Null whenever another screen is active, the pause screen and the level-complete screen
    // included, because the cast then fails. Anything that dereferences the result, onScreen() for
    // example, has to run while the play screen is up.
    std::shared_ptr<GameView> view() const {
        return std::dynamic_pointer_cast<GameView>(game->navigator()->activeView());
    }
    // Passes on the null of view(). The tests dereference the panel without asking, so checks on
    // its buttons come before pause() or after resume(), not between them.
    std::shared_ptr<LeftControlBox> panel() const {
        auto v = view();
        return v ? v->leftControlBox() : nullptr;
    }

    // Opens the play screen on a record, as the level select does.
    std::shared_ptr<ILevelData> open(int id, int mode) {
        // This helper returns a value, so it cannot use the ASSERT macros, which need a void
        // function. A missing record is reported here and returned as null, and the caller's own
        // ASSERT_TRUE then ends the test.
        auto record = game->levelList->getLevelData(id, mode);
        EXPECT_TRUE(record) << "level " << id << " mode " << mode;
        if (!record) return nullptr;
        ViewData play;
        play.levelData = record;
        send(ViewEvent::GAME_VIEW, play);
        return record;
    }
    // Looks before it turns, so a level that is already up costs no clock time. Both conditions
    // are needed: the level must be active and its picture area visible, since taps are aimed at
    // objects in that area. After 300 turns it gives up and returns false, leaving the report to
    // the caller.
    bool waitForReady() {
        for (int i = 0; i < 300; ++i) {
            if (level() && level()->active() && view() && view()->imageHolder()->visible()) return true;
            turns(1);
        }
        return false;
    }
    // A level may show no intro, in which case no tap is made and just the two turns pass. Tests
    // that want to look at the intro itself call open() and waitForReady() and leave this for
    // later.
    void closeIntro() {
        if (auto close = findShown(game->stage(), IntroContainer::CLOSE_BUTTON)) tapOn(close);
        turns(2);
    }
    // Opens a record, waits for it and closes its intro: the level runs.
    std::shared_ptr<ILevelData> play(int id, int mode) {
        // A level that never gets ready is recorded as a failure, but the record is still
        // returned. A non-null result therefore proves that the record exists, not that the level
        // runs, which is why several tests also assert level()->active().
        auto record = open(id, mode);
        EXPECT_TRUE(waitForReady()) << "level " << id << " mode " << mode << " never got ready";
        closeIntro();
        return record;
    }

    // Taps the centre of the object's bounds on the stage: a box at x 100 with width 40 is tapped
    // at x 120. A null object fails the assertion, which leaves this helper but not the calling
    // test, so the steps after it still run.
    void tapOn(const std::shared_ptr<platform::DisplayObject>& o) {
        ASSERT_TRUE(o);
        const auto box = o->getBounds(nullptr);
        tap({box.x + box.width / 2, box.y + box.height / 2});
    }
    // An object's rectangle is kept in pixels of the background picture, so its centre is scaled
    // to the size the scene is drawn at before the holder maps it to the stage. With x 100, width
    // 40 and a scale of 0.5 the local x is (100 + 20) * 0.5 = 60.
    platform::Point onScreen(const std::shared_ptr<IHiddenObject>& o) const {
        const auto& r = o->rect();
        const double s = level()->backgroundScale();
        return view()->imageHolder()->localToGlobal(
            {float((r.x + r.width / 2) * s), float((r.y + r.height / 2) * s)});
    }
    // The next object a player would look for: the first unfound one of the panel.
    std::shared_ptr<IHiddenObject> nextTarget(const std::shared_ptr<ILevelData>& record) const {
        // A letter play has no sought set to go by here: any unfound object of the record will do,
        // in the record's order.
        if (record->mode() == LevelConstants::MODE_LETTER) {
            for (const auto& o : record->objects())
                if (!o->found()) return o;
            return nullptr;
        }
        // In the other modes just the current set counts. Its slots may be empty, and an object
        // that is temporarily inactive is passed over, so null can mean that what is left is still
        // fading and not that the level is done. Callers turn the loop and ask again.
        const auto& set = record->currentSet();
        if (!set) return nullptr;
        for (const auto& o : *set)
            if (o && !o->found() && !o->tempInactive()) return o;
        return nullptr;
    }
    // The preview of an object in the objects panel.
    std::shared_ptr<HiddenObjectPreview> previewOf(const std::shared_ptr<IHiddenObject>& object) const {
        // The list searched depends on the state the group is in, not merely on which holder
        // exists. In letter mode neither branch applies, the list stays null and so does the
        // result.
        auto group = panel()->hoGroup();
        std::shared_ptr<platform::List> list;
        if (group->imageHolder() && group->currentState() == HiddenObjectsGroup::IMAGE_MODE)
            list = group->imageHolder()->dataGroup();
        if (group->wordHolder() && group->currentState() == HiddenObjectsGroup::WORD_MODE)
            list = group->wordHolder()->dataGroup();
        if (!list) return nullptr;
        // Previews are matched by the identity of the object they carry, not by its id. A preview
        // left over from an earlier play would hold another object and would not be taken for this
        // one.
        for (const auto& r : list->renderers())
            if (auto p = std::dynamic_pointer_cast<HiddenObjectPreview>(r); p && p->data() == object)
                return p;
        return nullptr;
    }

    // A running animation of that name in the scene (the hint and found effects).
    bool animationRunning(const char* name) const {
        // Being found is not enough: the sheet must also be playing and attached to the stage. A
        // finished effect that is still in the tree counts as not running, which lets the
        // scenarios check the end of an effect as well as its start.
        auto shown = findShown(view()->imageHolder(), name);
        auto sheet = std::dynamic_pointer_cast<kivora::mobile::AnimatedSpriteSheet>(shown);
        return sheet && sheet->playing() && sheet->isOnStage();
    }

    // What the player sees in the objects panel is the record being played.
    void expectPanelShows(const std::shared_ptr<ILevelData>& record) {
        // Compares the panel with the record in two ways. In letter mode the word is rebuilt from
        // the record and compared with the bonus word and its text. In the other modes the data
        // handed to the group is compared with the current set, and each object of the set must
        // have a preview of its own.
        auto group = panel()->hoGroup();
        const int mode = record->mode();
        const char* state = mode == LevelConstants::MODE_WORD     ? HiddenObjectsGroup::WORD_MODE
                            : mode == LevelConstants::MODE_LETTER ? HiddenObjectsGroup::LETTER_MODE
                                                                  : HiddenObjectsGroup::IMAGE_MODE;
        ASSERT_EQ(group->currentState(), state) << record->levelName();
        if (mode == LevelConstants::MODE_LETTER) {
            // The map sorts by position, so the order of the objects in the record does not
            // matter: T at 2, C at 0 and A at 1 give "CAT". Objects whose id yields no position
            // are left out. The cast to unsigned char is there because toupper is undefined for
            // negative values.
            std::map<int, char> byPosition;
            for (const auto& o : record->objects())
                if (auto p = LetterPreviewHolder::positionOf(o->id()))
                    byPosition[*p] = char(std::toupper(static_cast<unsigned char>(o->literal()[0])));
            std::string word;
            for (auto& [p, c] : byPosition)
                word += c;
            ASSERT_TRUE(group->letterHolder());
            EXPECT_EQ(group->letterHolder()->bonusWord(), word) << record->levelName();
            EXPECT_EQ(group->letterHolder()->wordPreview()->text(), word) << record->levelName();
            return;
        }
        const auto& set = record->currentSet();
        // An empty set would let the loop below pass without checking anything, so it counts as a
        // failure. As in tapOn, the assertion leaves this helper alone and the test goes on.
        ASSERT_TRUE(set && !set->empty()) << record->levelName();
        EXPECT_EQ(group->dataProvider(), *set) << record->levelName();
        for (const auto& o : *set) {
            // Equal data does not prove that anything is displayed, so the preview itself is
            // looked up as well. A word preview must also carry the object's own word; other
            // previews have no text to compare and pass by existing.
            auto preview = previewOf(o);
            ASSERT_TRUE(preview) << record->levelName() << " shows no preview of " << o->id();
            if (auto word = std::dynamic_pointer_cast<WordPreview>(preview)) {
                EXPECT_EQ(word->bitmapText()->text(), o->literal()) << record->levelName();
            }
        }
    }

    // Plays the running level to its end by tapping each next object; checks the panel and the found
    // effect on the way.
    void playToCompletion(const std::shared_ptr<ILevelData>& record) {
        // Each pass makes one tap or waits five turns. The limit of 400 passes keeps a level that
        // stops progressing from hanging the run; in that case the check for the complete screen
        // at the end fails.
        for (int guard = 0; guard < 400 && level() && level()->active(); ++guard) {
            auto target = nextTarget(record);
            if (!target) {
                turns(5); // the last fades end
                continue;
            }
            // The panel is checked before each tap, so a set refilled with the wrong objects shows
            // up at the pass where it happens and not just at the end.
            expectPanelShows(record);
            // The score is read before the tap because a strictly higher score afterwards is the
            // proof of a hit. A tap that landed beside the object would leave it as it was or
            // lower it.
            const int before = level()->score();
            tap(onScreen(target));
            EXPECT_GT(level()->score(), before)
                << record->levelName() << ": tap on " << target->id() << " missed";
            // The tap on the last object can end the level at once. The found effect is then not
            // asked for, since the scene may already be on its way out.
            if (level()->active()) {
                EXPECT_TRUE(animationRunning(HiddenObjectEffects::FOUND_ANIMATION)) << record->levelName();
            }
            turns(2);
        }
        // Gives the end of the level time to bring up the next screen: 60 turns of 34 ms are 2040
        // ms.
        turns(60);
        EXPECT_EQ(game->navigator()->activeViewClass(), "LevelCompleteView") << record->levelName();
    }

    // Needs the play screen to be active, because the button is reached through panel(). The
    // assertion on the active screen makes a pause that did not happen visible here and not in
    // some later clock check.
    void pause() {
        tapOn(panel()->pauseButton());
        turns(3);
        ASSERT_EQ(game->navigator()->activeViewClass(), "PauseView");
    }
    // Leaves the running play for the next one, as the pause screen's level button does.
    void leaveForTheLevelList() {
        // Goes by way of the pause screen, since that is where the levels button is. The level is
        // left unfinished, and the arrival is not checked here; a test that depends on it asserts
        // the active screen itself.
        tapOn(panel()->pauseButton());
        turns(3);
        tapOn(findShown(game->stage(), "levels_button"));
        turns(5);
    }
    void resume() {
        tapOn(findShown(game->stage(), "resume_button"));
        turns(5);
        ASSERT_EQ(game->navigator()->activeViewClass(), "GameView");
    }
    // Clock time in whole frame turns.
    void wait(int ms) { turns((ms + 33) / 34); }

    std::shared_ptr<PowerupData> powerups() const { return game->powerupData; }
    // Writes the amounts into the game's shared power-up data and then has the three buttons read
    // them again, so that store and panel agree before the first tap. The play screen must be
    // open, since the buttons are reached through panel(); a test that needs an amount earlier
    // sets it on powerups() directly.
    void giveCounts(int n) {
        powerups()->setFreezeAmount(n);
        powerups()->setInstaHintAmount(n);
        powerups()->setObjectLocatorAmount(n);
        panel()->freezeButton()->updateValues();
        panel()->instaHintButton()->updateValues();
        panel()->objectLocatorButton()->updateValues();
    }
};

// ------------------------------------------------------------------ every level in every mode

class EveryLevelTest : public PlayScreenTest, public ::testing::WithParamInterface<int> {};

// Runs all levels of one mode in a single launch. From the second level on, play() is called from
// the level-complete screen the previous play ended on, so each level also tests the change from a
// finished play to a new one.
TEST_P(EveryLevelTest, EachLevelPlaysToCompletionShowingItsOwnPanel) {
    launch();
    const int mode = GetParam();
    // Each play follows another one, of another level: the panel must never show the one before.
    for (int id = 1; id <= LEVELS; ++id) {
        auto record = play(id, mode);
        ASSERT_TRUE(record);
        ASSERT_TRUE(level() && level()->active()) << record->levelName();
        expectPanelShows(record);
        playToCompletion(record);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryLevelTest, ::testing::ValuesIn(ALL_MODES), modeName);

// A bonus play after a word play after an image play, and back: the panel follows the mode.
TEST_F(PlayScreenTest, PanelFollowsTheModeOfEachNewPlay) {
    launch();
    // The list covers the changes word to letter, letter to letter, letter to image and image to
    // word. The ids all differ, so a panel that kept the objects of the play before would not
    // match even where the mode stays the same.
    for (auto [id, mode] : std::vector<std::pair<int, int>>{{2, LevelConstants::MODE_WORD},
                                                            {3, LevelConstants::MODE_LETTER},
                                                            {4, LevelConstants::MODE_LETTER},
                                                            {5, LevelConstants::MODE_IMAGE},
                                                            {6, LevelConstants::MODE_WORD}}) {
        auto record = play(id, mode);
        ASSERT_TRUE(record);
        expectPanelShows(record);
        // The same record is checked on both sides of a pause: the panel must come back from the
        // pause screen with what it showed before.
        pause();
        resume();
        expectPanelShows(record);
        leaveForTheLevelList();
    }
}

// ------------------------------------------------------------------ helps, pauses and the clock

class PlayScenarioTest;

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// consist of letters, digits or underscores. The fixture is only declared above because run takes
// it by reference, while the fixture in turn needs this type as its parameter.
struct Scenario {
    const char* name;
    int mode;
    std::function<void(PlayScenarioTest&, const std::shared_ptr<ILevelData>&)> run;
};

// The scenarios are lambdas outside the class and cannot reach the protected helpers. The using
// declarations make these public again; a scenario that needs another helper needs another line
// here.
class PlayScenarioTest : public PlayScreenTest, public ::testing::WithParamInterface<Scenario> {
public:
    using PlayScreenTest::animationRunning;
    using PlayScreenTest::expectPanelShows;
    using PlayScreenTest::findShown;
    using PlayScreenTest::game;
    using PlayScreenTest::giveCounts;
    using PlayScreenTest::level;
    using PlayScreenTest::nextTarget;
    using PlayScreenTest::onScreen;
    using PlayScreenTest::panel;
    using PlayScreenTest::pause;
    using PlayScreenTest::powerups;
    using PlayScreenTest::previewOf;
    using PlayScreenTest::resume;
    using PlayScreenTest::tap;
    using PlayScreenTest::tapOn;
    using PlayScreenTest::turns;
    using PlayScreenTest::view;
    using PlayScreenTest::wait;
};

// Each scenario starts from the same point: level 1 in its own mode, running, intro closed, with
// three of each power-up. An amount of 2 in the table therefore means one use and 3 means none.
// The amounts are given after play() because the panel has to exist first.
TEST_P(PlayScenarioTest, WhatThePlayerSees) {
    launch();
    auto record = play(1, GetParam().mode);
    ASSERT_TRUE(record);
    ASSERT_TRUE(level() && level()->active());
    giveCounts(3);
    GetParam().run(*this, record);
}

using T = PlayScenarioTest;
using Rec = std::shared_ptr<ILevelData>;

INSTANTIATE_TEST_SUITE_P(
    Table, PlayScenarioTest,
    ::testing::Values(Scenario{"freeHintShowsAtTheObjectAndCoolsDown", LevelConstants::MODE_IMAGE,
                               [](T& t, const Rec&) {
                                   // While the free hint cools down its button is drawn at half
                                   // opacity, which is how the scenarios tell a used hint from an
                                   // available one.
                                   t.tapOn(t.panel()->hintButton());
                                   EXPECT_TRUE(t.animationRunning(HiddenObjectEffects::HINT_ANIMATION));
                                   EXPECT_FLOAT_EQ(t.panel()->hintButton()->alpha(), 0.5f);
                                   // The wait is rounded to whole turns: (3100 + 33) / 34 gives 92
                                   // turns, or 3128 ms. That is long enough for the hint effect to
                                   // end, while the button goes on cooling down.
                                   t.wait(3100);
                                   EXPECT_FALSE(t.animationRunning(HiddenObjectEffects::HINT_ANIMATION));
                                   // Another 853 turns bring the time since the tap to about 32.1
                                   // s, by which the button must be back at full opacity.
                                   t.wait(29000);
                                   EXPECT_FLOAT_EQ(t.panel()->hintButton()->alpha(), 1.f);
                               }},
                      Scenario{"instantHintSpendsOneAndEnds", LevelConstants::MODE_WORD,
                               [](T& t, const Rec&) {
                                   auto button = t.panel()->instaHintButton();
                                   t.tapOn(button);
                                   // The use must show in both places, the shared amount and the
                                   // number on the button: 3 - 1 = 2. The button then stays
                                   // disabled for as long as the effect runs.
                                   EXPECT_EQ(t.powerups()->instaHintAmount(), 2);
                                   EXPECT_EQ(button->amount(), 2);
                                   EXPECT_TRUE(button->temporaryDisabled());
                                   EXPECT_TRUE(t.animationRunning(HiddenObjectEffects::HINT_ANIMATION));
                                   t.wait(3100);
                                   EXPECT_FALSE(button->temporaryDisabled());
                                   EXPECT_FALSE(t.animationRunning(HiddenObjectEffects::HINT_ANIMATION));
                               }},
                      Scenario{"freeHintWithEveryRemainingObjectWaitingComesBack", LevelConstants::MODE_IMAGE,
                               [](T& t, const Rec& record) {
                                   // The whole sought set tapped at once: it fades, the rest waits.
                                   const auto set = *record->currentSet();
                                   // The loop walks a copy of the set, because the taps themselves
                                   // change the state of the play and the record's own set could
                                   // change under the iteration.
                                   for (const auto& object : set)
                                       t.tap(t.onScreen(object));
                                   // With the whole set tapped there is nothing left to point at,
                                   // which is the precondition of this scenario. The hint pressed
                                   // now must show no effect.
                                   ASSERT_FALSE(t.nextTarget(record));
                                   t.tapOn(t.panel()->hintButton());
                                   EXPECT_FALSE(t.animationRunning(HiddenObjectEffects::HINT_ANIMATION));
                                   // After 33 turns, 1122 ms, the button is at full opacity again:
                                   // a hint that showed nothing costs no cooldown. The same wait
                                   // at the end of the scenario, after a hint that did show, finds
                                   // the button at half opacity.
                                   t.wait(1100);
                                   ASSERT_TRUE(t.level()->active());
                                   EXPECT_FLOAT_EQ(t.panel()->hintButton()->alpha(), 1.f);
                                   // Once the set is refilled the same button shows and cools down.
                                   t.wait(3000);
                                   ASSERT_TRUE(t.nextTarget(record));
                                   t.tapOn(t.panel()->hintButton());
                                   EXPECT_TRUE(t.animationRunning(HiddenObjectEffects::HINT_ANIMATION));
                                   t.wait(1100);
                                   EXPECT_FLOAT_EQ(t.panel()->hintButton()->alpha(), 0.5f);
                               }},
                      Scenario{"instantHintEndingUnderThePauseScreen", LevelConstants::MODE_IMAGE,
                               [](T& t, const Rec&) {
                                   t.tapOn(t.panel()->instaHintButton());
                                   t.pause();
                                   // The pause lasts 118 turns, 4012 ms, longer than the effect
                                   // needs, so the hint's time is up while the play screen is
                                   // away. After the resume the button must be free again, and a
                                   // second tap proves it by taking the amount from 2 to 1.
                                   t.wait(4000);
                                   t.resume();
                                   EXPECT_FALSE(t.panel()->instaHintButton()->temporaryDisabled());
                                   EXPECT_EQ(t.powerups()->instaHintAmount(), 2);
                                   t.tapOn(t.panel()->instaHintButton());
                                   EXPECT_EQ(t.powerups()->instaHintAmount(), 1);
                               }},
                      Scenario{"freezeHoldsTheClockAndShowsItsPlate", LevelConstants::MODE_IMAGE,
                               [](T& t, const Rec&) {
                                   t.tapOn(t.panel()->freezeButton());
                                   // Read straight after the tap, this is the value the clock must
                                   // keep for the whole freeze. The level's time counts down, so a
                                   // clock that runs again shows a smaller number.
                                   const int held = t.level()->timeCurrent();
                                   EXPECT_EQ(t.powerups()->freezeAmount(), 2);
                                   EXPECT_TRUE(t.panel()->timerBox()->frozenPlate()->visible());
                                   t.wait(5000);
                                   EXPECT_EQ(t.level()->timeCurrent(), held);
                                   // Together with the 5032 ms before, these 6018 ms come to about
                                   // 11 s, past the ten ticks of the freeze. The plate must be
                                   // gone and the button free before the clock is checked for
                                   // moving again.
                                   t.wait(6000);
                                   EXPECT_FALSE(t.panel()->timerBox()->frozenPlate()->visible());
                                   EXPECT_FALSE(t.panel()->freezeButton()->temporaryDisabled());
                                   t.wait(2000);
                                   EXPECT_LT(t.level()->timeCurrent(), held);
                               }},
                      Scenario{"freezeWithAPauseInsideIt", LevelConstants::MODE_LETTER,
                               [](T& t, const Rec&) {
                                   t.tapOn(t.panel()->freezeButton());
                                   const int held = t.level()->timeCurrent();
                                   t.wait(3000);
                                   t.pause();
                                   // The pause is far longer than the freeze itself. If the freeze
                                   // ran on under the pause screen it would be over at the resume,
                                   // and the plate and the disabled button checked next would both
                                   // be gone.
                                   t.wait(20000);
                                   EXPECT_FALSE(t.level()->clockRunning());
                                   t.resume();
                                   EXPECT_TRUE(t.panel()->timerBox()->frozenPlate()->visible());
                                   EXPECT_TRUE(t.panel()->freezeButton()->temporaryDisabled());
                                   // Ten ticks of freeze in all: three before the pause, the rest after it.
                                   t.wait(6000);
                                   // About 9 s of play have passed since the tap, 3026 ms before
                                   // the pause and 6018 ms after it, so the freeze still holds.
                                   // The next 2516 ms take the sum to about 11.5 s and end it.
                                   EXPECT_TRUE(t.panel()->freezeButton()->temporaryDisabled());
                                   EXPECT_EQ(t.level()->timeCurrent(), held);
                                   t.wait(2500);
                                   EXPECT_FALSE(t.panel()->freezeButton()->temporaryDisabled());
                                   EXPECT_FALSE(t.panel()->timerBox()->frozenPlate()->visible());
                                   EXPECT_EQ(t.powerups()->freezeAmount(), 2);
                               }},
                      Scenario{"locatorPointsAtTheTappedPreview", LevelConstants::MODE_IMAGE,
                               [](T& t, const Rec& record) {
                                   auto button = t.panel()->objectLocatorButton();
                                   t.tapOn(button);
                                   // The locator works in two steps. Its button just opens the
                                   // dialog and spends nothing, so the amount is still 3; the tap
                                   // on a preview makes the choice, spends one, closes the dialog
                                   // and starts the effect.
                                   EXPECT_TRUE(t.panel()->locateDialog()->visible());
                                   EXPECT_EQ(t.powerups()->objectLocatorAmount(), 3);
                                   t.tapOn(t.previewOf(t.nextTarget(record)));
                                   EXPECT_EQ(t.powerups()->objectLocatorAmount(), 2);
                                   EXPECT_TRUE(button->temporaryDisabled());
                                   EXPECT_FALSE(t.panel()->locateDialog()->visible());
                                   EXPECT_TRUE(t.animationRunning(HiddenObjectEffects::HINT_ANIMATION));
                                   t.wait(3100);
                                   EXPECT_FALSE(button->temporaryDisabled());
                               }},
                      Scenario{"locatorWithAPauseSpendsOnce", LevelConstants::MODE_WORD,
                               [](T& t, const Rec& record) {
                                   t.tapOn(t.panel()->objectLocatorButton());
                                   const auto& set = *record->currentSet();
                                   t.tapOn(t.previewOf(set[0]));
                                   // The first choice is paid for here. The amount must still be 2
                                   // after the pause, the resume and a tap on a second preview,
                                   // because the locator already running in the level is the one
                                   // that was paid for.
                                   EXPECT_EQ(t.powerups()->objectLocatorAmount(), 2);
                                   t.pause();
                                   t.resume();
                                   // The panel forgot its choice with the pause; the level did not.
                                   t.tapOn(t.previewOf(set[1]));
                                   EXPECT_EQ(t.powerups()->objectLocatorAmount(), 2);
                                   EXPECT_TRUE(t.panel()->objectLocatorButton()->temporaryDisabled());
                                   t.pause();
                                   // Long enough for the locator to run out under the pause
                                   // screen. Afterwards the button must be free and the level must
                                   // list no active power-up, so neither side keeps a leftover of
                                   // it.
                                   t.wait(4000);
                                   t.resume();
                                   EXPECT_FALSE(t.panel()->objectLocatorButton()->temporaryDisabled());
                                   EXPECT_TRUE(t.level()->activePowerups().empty());
                               }},
                      Scenario{"locatorCancelledSpendsNothing", LevelConstants::MODE_IMAGE,
                               [](T& t, const Rec&) {
                                   t.tapOn(t.panel()->objectLocatorButton());
                                   // Tapping the dialog's own click area instead of a preview
                                   // takes the choice back: the dialog closes, the amount stays at
                                   // 3 and the button can be used again.
                                   t.tapOn(t.panel()->locateDialogClickArea());
                                   EXPECT_FALSE(t.panel()->locateDialog()->visible());
                                   EXPECT_EQ(t.powerups()->objectLocatorAmount(), 3);
                                   EXPECT_FALSE(t.panel()->objectLocatorButton()->temporaryDisabled());
                               }},
                      Scenario{"twoPowerupsOnOneObjectBothEnd", LevelConstants::MODE_IMAGE,
                               [](T& t, const Rec& record) {
                                   // The object is picked before any power-up starts, and the
                                   // locator is aimed at it while the instant hint is still
                                   // running. Both must then free their buttons after the same
                                   // wait; one ending must not leave the other active.
                                   auto first = t.nextTarget(record);
                                   t.tapOn(t.panel()->instaHintButton());
                                   t.tapOn(t.panel()->objectLocatorButton());
                                   t.tapOn(t.previewOf(first));
                                   EXPECT_TRUE(t.panel()->instaHintButton()->temporaryDisabled());
                                   EXPECT_TRUE(t.panel()->objectLocatorButton()->temporaryDisabled());
                                   t.wait(3100);
                                   EXPECT_FALSE(t.panel()->instaHintButton()->temporaryDisabled());
                                   EXPECT_FALSE(t.panel()->objectLocatorButton()->temporaryDisabled());
                                   EXPECT_TRUE(t.level()->activePowerups().empty());
                               }},
                      Scenario{"instantHintWithNothingToShowSpendsNothing", LevelConstants::MODE_IMAGE,
                               [](T& t, const Rec& record) {
                                   // Everything but the last object found, the last one tapped: it fades.
                                   for (int guard = 0; guard < 200 && t.level()->objectsFound() + 1 <
                                                                          t.level()->objectsTotal();
                                        ++guard) {
                                       // One tap per pass, followed by 40 turns, 1360 ms, for the
                                       // fade and the refill of the set. When nothing can be
                                       // tapped yet the pass just waits.
                                       if (auto target = t.nextTarget(record)) t.tap(t.onScreen(target));
                                       t.turns(40);
                                   }
                                   ASSERT_EQ(t.level()->objectsFound() + 1, t.level()->objectsTotal());
                                   // The last object is tapped and fading when the instant hint is
                                   // pressed. There is nothing left to show, so the amount stays
                                   // at 3 and the button stays enabled.
                                   t.tap(t.onScreen(t.nextTarget(record)));
                                   t.tapOn(t.panel()->instaHintButton());
                                   EXPECT_EQ(t.powerups()->instaHintAmount(), 3);
                                   EXPECT_FALSE(t.panel()->instaHintButton()->temporaryDisabled());
                               }},
                      Scenario{"missRunCostsTimeAndShowsThePenalty", LevelConstants::MODE_IMAGE,
                               [](T& t, const Rec& record) {
                                   // A corner of the picture far from every object.
                                   const auto box = t.view()->imageHolder()->getBounds(nullptr);
                                   platform::Point spot{box.x + 3, box.y + 3};
                                   const int before = t.level()->timeCurrent();
                                   for (int i = 0; i < Level::MISSES_PER_PENALTY; ++i)
                                       t.tap(spot);
                                   // The penalty is in seconds and the clock in milliseconds,
                                   // hence the factor: a value of -5 asks for at least 5000 ms
                                   // less. The comparison allows for more than that, because the
                                   // clock may also run on between the taps.
                                   EXPECT_LE(t.level()->timeCurrent(), before + record->pointsWrong() * 1000);
                                   ASSERT_TRUE(t.findShown(t.view()->imageHolder(), "penalty"));
                                   const auto faults =
                                       platform::test::checkLayout(*t.view()->imageHolder(), playOptions());
                                   EXPECT_TRUE(faults.empty()) << platform::test::layoutReport(faults);
                               }},
                      Scenario{"timeOutFailsTheLevel", LevelConstants::MODE_WORD,
                               [](T& t, const Rec& record) {
                                   // The level's own time and three seconds more, so that the
                                   // clock has run out and the failed screen has had time to
                                   // appear.
                                   t.wait(record->timeTotal() + 3000);
                                   EXPECT_EQ(t.game->navigator()->activeViewClass(), "LevelFailedView");
                               }},
                      Scenario{"tripToTheBackgroundHoldsTheClock", LevelConstants::MODE_IMAGE,
                               [](T& t, const Rec&) {
                                   t.game->application()->deactivate();
                                   t.turns(2);
                                   // The time is read two turns after the application went to the
                                   // background, so the value compared is one taken with the clock
                                   // already held.
                                   const int held = t.level()->timeCurrent();
                                   t.wait(5000);
                                   EXPECT_EQ(t.level()->timeCurrent(), held);
                                   t.game->application()->activate();
                                   t.turns(3);
                                   // Coming back does not restart the clock by itself: an alert
                                   // waits for the player, and it is the tap on it that sets the
                                   // level running again.
                                   ASSERT_TRUE(Alert::currentPopup());
                                   t.tapOn(Alert::currentPopup());
                                   t.turns(3);
                                   EXPECT_TRUE(t.level()->clockRunning());
                                   t.wait(2100);
                                   EXPECT_LT(t.level()->timeCurrent(), held);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds the pictures of the levels; the screens' own pictures load as usual.
class LevelPicturesHeld : public platform::test::HeldPictureLoader {
public:
    // The choice goes by the path: any file with "levels" in its folder or file name is held until
    // the test releases it, and the rest goes to the loader below. The callback is moved, so it is
    // passed to exactly one of the two.
    void load(const std::filesystem::path& file, Done done) override {
        if (file.string().find("levels") != std::string::npos)
            HeldPictureLoader::load(file, std::move(done));
        else
            m_others.load(file, std::move(done));
    }

private:
    // Loads whatever does not belong to a level, so the play screen can still draw its buttons and
    // panel while the level's pictures are held.
    platform::DeferredPictureLoader m_others;
};

// Pause pressed during the first load: nothing is spent, and the clock waits for the player.
TEST_F(PlayScreenTest, PauseDuringTheLoadHoldsTheClockAndPressesSpendNothing) {
    // The amount is set directly and not with giveCounts(), since there is no panel to refresh
    // before a play is open.
    launch();
    powerups()->setInstaHintAmount(2);
    // The level's pictures wait until the player has pressed: the load is slow.
    auto held = std::make_shared<LevelPicturesHeld>();
    // The loader must be in place before open(), because the level asks for its pictures as soon
    // as the play begins.
    platform::PictureLoader::setCurrent(held);
    // The loader is shared by the whole process, so it has to be put back however the test ends. A
    // failed assertion returns early, and a destructor still runs then, where a line at the end of
    // the test would be skipped and later tests would load through the held one.
    struct Restore {
        ~Restore() {
            platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
        }
    } restore;
    auto record = open(7, LevelConstants::MODE_IMAGE);
    ASSERT_TRUE(record);
    // The state under test: the level exists but is not active yet, because its pictures are still
    // held.
    ASSERT_TRUE(level() && !level()->active());
    // The player reads no intro while waiting, and presses what the panel offers.
    closeIntro();
    tapOn(panel()->instaHintButton());
    tapOn(panel()->hintButton());
    EXPECT_EQ(powerups()->instaHintAmount(), 2);
    EXPECT_FLOAT_EQ(panel()->hintButton()->alpha(), 1.f);
    pause();
    const int atPause = level()->timeCurrent();
    // Pictures delivered in one round may lead to new requests in the next, so releasing goes on
    // until nothing is pending, for 50 rounds at most.
    for (int i = 0; i < 50 && held->pending() > 0; ++i) {
        held->releaseAll();
        turns(2);
    }
    wait(8000);
    // The level does become ready under the pause screen, but readiness alone must not start its
    // clock. The time is still the one read at the pause, and moves only after the resume.
    ASSERT_TRUE(level()->active());
    EXPECT_FALSE(level()->clockRunning());
    EXPECT_EQ(level()->timeCurrent(), atPause);
    resume();
    wait(2100);
    EXPECT_LT(level()->timeCurrent(), atPause);
}

// The helps of a play are counted by that play: a power-up tapped on the panel is spent once, the
// too-hard rule reads the same count, and the next play starts from none.
TEST_F(PlayScreenTest, ThePlayCountsItsHelpsAndTheTooHardRuleReadsThatCount) {
    launch();
    ASSERT_TRUE(play(1, LevelConstants::MODE_WORD));
    giveCounts(2);
    // Kept so that the later checks read the count of this very play, whatever level() returns by
    // then.
    auto first = level();
    tapOn(panel()->instaHintButton());
    EXPECT_EQ(powerups()->instaHintAmount(), 1);
    EXPECT_EQ(panel()->instaHintButton()->amount(), 1);
    // The count is held by the play's own state and also visible in the global the rest of the
    // game reads; the two have to agree after each help.
    EXPECT_EQ(first->playState().usedPowerUps(), 1);
    EXPECT_EQ(LMFGlobals::used_power_ups, 1);
    EXPECT_EQ(LMFGlobals::clickedPowerupId, PowerupInfo::INSTANT_HINT);

    // The second help of a word play: five ticks later the player is asked whether it is too hard.
    tapOn(panel()->hintButton());
    EXPECT_EQ(first->playState().usedPowerUps(), 2);
    // Counts popups by their type, so the check below also catches the question being asked twice,
    // which a search for the first match would miss.
    auto tooHardShown = [&] {
        int n = 0;
        for (const auto& p : popupLayer().popups())
            n += std::dynamic_pointer_cast<TooHardPopup>(p) ? 1 : 0;
        return n;
    };
    // Turns one at a time until the timer reaches five ticks, for at most 300 turns or about 10 s.
    // Stopping at once matters, as the checks that follow are about the moment the question
    // appears.
    for (int i = 0; i < 30 * 10 && first->easyTimer() < 5; ++i)
        turns(1);
    EXPECT_EQ(first->easyTimer(), 5);
    EXPECT_EQ(tooHardShown(), 1);
    // The count goes from 2 to 3 with no further tap: the question itself is counted along with
    // the two helps.
    EXPECT_EQ(first->playState().usedPowerUps(), 3);
    EXPECT_EQ(LMFGlobals::used_power_ups, 3);
}

TEST_F(PlayScreenTest, ANewPlayStartsWithNoHelpsUsed) {
    launch();
    ASSERT_TRUE(play(1, LevelConstants::MODE_WORD));
    giveCounts(2);
    // The freeze and the free hint are two different helps and both count, which gives the earlier
    // play a count of 2 that must not reach the next one.
    tapOn(panel()->freezeButton());
    tapOn(panel()->hintButton());
    ASSERT_EQ(level()->playState().usedPowerUps(), 2);
    leaveForTheLevelList();
    ASSERT_EQ(game->navigator()->activeViewClass(), "LevelSelectView");

    // Uses open() and not play() so that the count can be read while the new level is still
    // loading, and then once more when it runs.
    auto record = open(2, LevelConstants::MODE_WORD);
    ASSERT_TRUE(record);
    // Still loading: the count of the play before is no part of this one.
    EXPECT_EQ(level()->playState().usedPowerUps(), 0);
    ASSERT_TRUE(waitForReady());
    closeIntro();
    EXPECT_EQ(level()->playState().usedPowerUps(), 0);
    EXPECT_EQ(LMFGlobals::used_power_ups, 0);
    // About eight seconds pass, more than the five ticks of the too-hard rule. The timer still at
    // 0 shows that the two helps of the earlier play did not set it going here.
    wait(8000);
    EXPECT_EQ(level()->easyTimer(), 0);
    tapOn(panel()->hintButton());
    EXPECT_EQ(level()->playState().usedPowerUps(), 1);
}

// Two taps on the instant hint within one turn: the play starts it once and spends one.
TEST_F(PlayScreenTest, TwoInstantHintTapsInOneTurnStartAndSpendOnce) {
    launch();
    ASSERT_TRUE(play(1, LevelConstants::MODE_IMAGE));
    giveCounts(2);
    int begins = 0;
    // The handler counts the begin events on the game's bus, so the test sees how often the
    // power-up started and not just what it cost. The counter is declared first because the
    // handler refers to it.
    auto counting = game->context()->bus()->addHandler(LevelEvent::POWER_INSTANT_HINT_BEGIN,
                                                       [&](platform::Event&) { ++begins; });
    const auto box = panel()->instaHintButton()->getBounds(nullptr);
    const platform::Point at{box.x + box.width / 2, box.y + box.height / 2};
    // The pointer events go straight to the stage with no loop turn between the two taps. The
    // second tap therefore arrives before a turn could have updated the button.
    for (int press = 0; press < 2; ++press) {
        game->stage()->pointerDown(at);
        game->stage()->pointerUp(at);
    }
    turns(1);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(powerups()->instaHintAmount(), 1);
    EXPECT_EQ(panel()->instaHintButton()->amount(), 1);
    EXPECT_EQ(level()->playState().usedPowerUps(), 1);
    EXPECT_TRUE(panel()->instaHintButton()->temporaryDisabled());

    // It ends once; the next tap is a new use.
    int ends = 0;
    auto ending = game->context()->bus()->addHandler(LevelEvent::POWER_INSTANT_HINT_END,
                                                     [&](platform::Event&) { ++ends; });
    wait(3100);
    // One start must give exactly one end. The button is then free, and the next tap counts as a
    // new use: the amount goes to 0 and the begins to 2.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(panel()->instaHintButton()->temporaryDisabled());
    tapOn(panel()->instaHintButton());
    EXPECT_EQ(powerups()->instaHintAmount(), 0);
    EXPECT_EQ(begins, 2);
}

// The more-games list opened from the pause screen ignores the back key; the key then waits for the
// list to close, so the level never runs beneath it.
TEST_F(PlayScreenTest, TheBackKeyWaitsWhileTheMoreGamesListCoversThePauseScreen) {
    launch();
    ASSERT_TRUE(play(1, LevelConstants::MODE_IMAGE));
    pause();
    // The reference for both halves of the test: the time must be the same while the list is open
    // and smaller once the play has resumed.
    const int atPause = level()->timeCurrent();
    tapOn(findShown(game->stage(), "more_games_button"));
    turns(10);
    auto& layer = popupLayer();
    ASSERT_EQ(layer.popups().size(), 1u);
    auto list = std::dynamic_pointer_cast<MoreGamesPopup>(layer.popups().front());
    ASSERT_TRUE(list);

    // The key is reported as handled although nothing closes. The five seconds that follow would
    // reveal a list that closes late or a level that has started running under it.
    EXPECT_TRUE(escape());
    wait(5000);
    EXPECT_TRUE(layer.isOpen(list.get()));
    EXPECT_EQ(game->navigator()->activeViewClass(), "PauseView");
    EXPECT_FALSE(level()->clockRunning());
    EXPECT_EQ(level()->timeCurrent(), atPause);

    // Closed by its own button, the list gives the key back to the pause screen, which resumes.
    tapOn(list->popupSkin()->part(MoreGamesPopupSkin::CLOSE_BUTTON));
    turns(5);
    EXPECT_FALSE(layer.isOpen(list.get()));
    // The same key, pressed again with the list gone, now reaches the pause screen and brings the
    // play back.
    EXPECT_TRUE(escape());
    turns(10);
    EXPECT_EQ(game->navigator()->activeViewClass(), "GameView");
    wait(2100);
    EXPECT_LT(level()->timeCurrent(), atPause);
}

// A play asked for while an earlier level is still active (left through the pause screen's back
// button, or straight over the running play): the earlier level ends without a report, as the level
// select would end it, and the new one plays to its end.
TEST_F(PlayScreenTest, APlayAskedForOverAnActiveLevelEndsThatOneAndPlaysTheNewOne) {
    // The cases differ in how the earlier level is left, by way of the main menu or not at all,
    // and in whether the next play is of the same level.
    struct Case {
        const char* name;
        bool throughTheMainMenu;
        int next;
    } cases[] = {
        {"the same level, after the main menu", true, 1},
        {"another level, after the main menu", true, 2},
        {"another level, over the running play", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a newly launched game, so that the state one case leaves behind cannot
        // affect the next.
        relaunch();
        ASSERT_TRUE(play(1, LevelConstants::MODE_IMAGE));
        // Holding the pointer keeps the earlier level alive after the game has replaced it, so its
        // final state can still be read.
        auto left = level();
        if (c.throughTheMainMenu) {
            pause();
            tapOn(findShown(game->stage(), "backButton"));
            turns(10);
            ASSERT_EQ(game->navigator()->activeViewClass(), "MainMenuView");
            // Going back to the main menu does not end the level. If it did, the case would no
            // longer test a play opened over an active one.
            ASSERT_TRUE(left->active());
        }
        // The capture starts before the new play is opened, so an end reported for the earlier
        // level during the change would be in it.
        platform::test::LogCapture capture;
        auto record = open(c.next, LevelConstants::MODE_IMAGE);
        ASSERT_TRUE(record);
        ASSERT_TRUE(waitForReady());
        // Also holds when the same level is played again: a new play has a level object of its
        // own, and the earlier one is inactive with its clock stopped.
        EXPECT_NE(level(), left);
        EXPECT_FALSE(left->active());
        EXPECT_FALSE(left->clockRunning());
        auto loading = view()->skin()->part(GameViewSkin::LOADING_GROUP);
        ASSERT_TRUE(loading);
        EXPECT_FALSE(loading->visible());
        EXPECT_FALSE(capture.contains("level end: "));
        closeIntro();
        const int start = level()->timeCurrent();
        wait(2100);
        EXPECT_LT(level()->timeCurrent(), start);
        playToCompletion(record);
        int ends = 0;
        // A search backwards from position 0 can match at the very start alone, so this asks
        // whether the line begins with the text. The comparison adds 1 for a match and 0
        // otherwise.
        for (const auto& line : capture.lines())
            ends += line.message.rfind("level end: ", 0) == 0;
        EXPECT_EQ(ends, 1) << "only the new play reports its end";
    }
}

// ------------------------------------------------------------------ layout

class PlayLayoutTest : public PlayScreenTest, public ::testing::WithParamInterface<int> {};

// Checks the panel of each level with the widest score, in one launch. The plays are left through
// the level list and not finished, so the run stays short of playing each level to its end.
TEST_P(PlayLayoutTest, NothingOverlapsOrOverflowsOnThePlayScreen) {
    launch();
    const int mode = GetParam();
    for (int id = 1; id <= LEVELS; ++id) {
        auto record = play(id, mode);
        ASSERT_TRUE(record);
        // The largest numbers a play shows: a five-digit score, the running clock.
        level()->setScore(99999);
        // The score was set from outside, so the labels get a few turns to take it up before they
        // are measured.
        turns(3);
        const auto faults = platform::test::checkLayout(*panel(), playOptions());
        EXPECT_TRUE(faults.empty()) << record->levelName() << "\n" << platform::test::layoutReport(faults);
        // The frozen look is checked once per mode, on the first level, after one freeze has been
        // given to spend.
        if (id == 1) {
            // The freeze plate must not hide the digits.
            giveCounts(1);
            tapOn(panel()->freezeButton());
            turns(3);
            const auto frozen = platform::test::checkLayout(*panel(), playOptions());
            EXPECT_TRUE(frozen.empty()) << "frozen\n" << platform::test::layoutReport(frozen);
        }
        leaveForTheLevelList();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayLayoutTest, ::testing::ValuesIn(ALL_MODES), modeName);

// ------------------------------------------------------------------ controls over the scene

namespace {

// The buttons shown over the scene while a level runs, with their rectangles on the stage: a tap on
// one of them never reaches the scene beneath.
void controlsOver(const std::shared_ptr<platform::DisplayObject>& o, const platform::Rect& scene,
                  const platform::DisplayObject* skip,
                  std::vector<std::pair<std::string, platform::Rect>>& out) {
    // Hidden objects end the walk together with everything beneath them. The skipped object is
    // compared by address, so the scene can be left out and its own contents are not taken for
    // controls.
    if (!o || !o->visible() || o.get() == skip) return;
    // A button is taken as a whole and its children are not visited. It is listed only if its
    // rectangle shares some area with the scene.
    if (std::dynamic_pointer_cast<platform::Button>(o)) {
        const auto box = o->getBounds(nullptr);
        if (!box.intersected(scene).isEmpty()) out.push_back({o->name(), box});
        return;
    }
    if (auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(o))
        for (const auto& child : container->children())
            controlsOver(child, scene, skip, out);
}

} // namespace

class FixedControlsTest : public PlayScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(FixedControlsTest, NoSoughtObjectOrLetterLiesUnderAControl) {
    launch();
    const int mode = GetParam();
    for (int id = 1; id <= LEVELS; ++id) {
        // play() has closed the intro by the time the controls are collected, so the intro's own
        // buttons do not count as lying over the scene.
        auto record = play(id, mode);
        ASSERT_TRUE(record);
        ASSERT_TRUE(level() && level()->active()) << record->levelName();
        const auto holder = view()->imageHolder();
        const auto scene = holder->getBounds(nullptr);
        std::vector<std::pair<std::string, platform::Rect>> controls;
        // The picture holder is both the area to compare with and the branch to skip: what is
        // looked for are buttons of the screen that lie above it.
        controlsOver(view(), scene, holder.get(), controls);
        // With an empty list the loops below would pass without comparing anything, so finding at
        // least one control is a check of its own.
        EXPECT_FALSE(controls.empty()) << "the magnifier button lies over the scene";
        const double s = level()->backgroundScale();
        for (const auto& o : record->objects()) {
            const auto& r = o->rect();
            // Two opposite corners are mapped to the stage and the rectangle is rebuilt from them,
            // which takes the holder's own position and scaling into account. With x 200, width 50
            // and a scale of 0.5 the object spans 100 to 125 in the holder.
            const auto a = holder->localToGlobal({float(r.x * s), float(r.y * s)});
            const auto b = holder->localToGlobal({float((r.x + r.width) * s), float((r.y + r.height) * s)});
            const platform::Rect onStage{a.x, a.y, b.x - a.x, b.y - a.y};
            for (const auto& [name, box] : controls) {
                // Where the control lies in the background's pixels, for whoever moves the object.
                const auto from = holder->globalToLocal({box.x, box.y});
                // The message converts the control's corner back by dividing by the scale: a
                // corner at 250 in the holder, with a scale of 0.5, is reported as x >= 500 of the
                // background.
                EXPECT_TRUE(onStage.intersected(box).isEmpty())
                    << record->levelName() << ": " << o->id() << " lies under " << name
                    << ", which covers x >= " << int(from.x / s) << ", y >= " << int(from.y / s)
                    << " of the background";
            }
        }
        leaveForTheLevelList();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FixedControlsTest, ::testing::ValuesIn(ALL_MODES), modeName);

// Uses open() because play() would close the intro before it could be measured.
TEST_F(PlayScreenTest, IntroTextStaysClearOfItsButtons) {
    launch();
    for (int id = 1; id <= LEVELS; ++id) {
        auto record = open(id, LevelConstants::MODE_IMAGE);
        ASSERT_TRUE(waitForReady());
        // Levels that show no intro are passed over, and the closing step after this copes with
        // both cases.
        if (view()->introContainer()->visible()) {
            const auto faults = platform::test::checkLayout(*view()->introContainer(), playOptions());
            EXPECT_TRUE(faults.empty()) << record->levelName() << "\n"
                                        << platform::test::layoutReport(faults);
        }
        closeIntro();
        leaveForTheLevelList();
    }
}

TEST_F(PlayScreenTest, PowerupCountsWearTheThemeFromTheFirstShowing) {
    launch();
    play(1, LevelConstants::MODE_IMAGE);
    for (auto button :
         {panel()->freezeButton(), panel()->instaHintButton(), panel()->objectLocatorButton()}) {
        // The size and the colour are fixed for this one theme. Under another theme just the text
        // is checked, which must be the button's amount.
        if (SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK) {
            EXPECT_EQ(button->theText()->textDisplay()->format().fontSize, 48);
            EXPECT_EQ(button->theText()->textDisplay()->format().color, 0u);
        }
        EXPECT_EQ(button->theText()->text(), std::to_string(button->amount()));
    }
}

// The found-word popup (off in this edition, so opened the way the level would open it): the
// longest word of every level stays on its plate and inside the window.
TEST_F(PlayScreenTest, FoundWordPopupKeepsEveryWordOnItsPlate) {
    launch();
    play(1, LevelConstants::MODE_WORD);
    // Only a strictly longer word replaces the one kept, so the first of several equally long
    // words is used. Letter plays are left out of the search.
    std::string longest;
    for (int id = 1; id <= LEVELS; ++id)
        for (int mode : {LevelConstants::MODE_IMAGE, LevelConstants::MODE_WORD})
            for (const auto& o : game->levelList->getLevelData(id, mode)->objects())
                if (o->literal().size() > longest.size()) longest = o->literal();
    ASSERT_FALSE(longest.empty());
    // The word travels through this global, so it is set before the popup is opened.
    LMFGlobals::PoppingWord = longest;
    PopupRegistry::open(PopupId::WordPopup, nullptr, false);
    turns(20);
    auto layer = findShown(game->stage(), "popupLayer");
    // An empty layer would pass the layout check without showing a word, so the popup must be in
    // it first.
    ASSERT_TRUE(layer &&
                std::dynamic_pointer_cast<platform::DisplayObjectContainer>(layer)->numChildren() > 0);
    const auto faults = platform::test::checkLayout(*layer, playOptions());
    EXPECT_TRUE(faults.empty()) << longest << "\n" << platform::test::layoutReport(faults);
    // It closes on its own and leaves the level running.
    wait(3100);
    // The popup has cleared the global on closing, so the word cannot turn up again, and it has
    // not left the level paused.
    EXPECT_TRUE(LMFGlobals::PoppingWord.empty());
    EXPECT_FALSE(level()->isPaused());
}

} // namespace
