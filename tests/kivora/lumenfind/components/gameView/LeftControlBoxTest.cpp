/*
 * Plays the side panel of a running level: power-up buttons, free hint, object locator, pause
 * button and level label. Taps are dispatched straight to the panel's parts, the level answers
 * over the bus, and the manual clock brings running effects to their end. Each test then compares
 * the panel with the power-up counts, the global usage counters and the reports, sounds and popups
 * the fixture recorded. Counts are normally set before the level starts, since the panel is
 * created together with it.
 */
#include "PanelFixture.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/gameView/HiddenObjectsGroup.h"
#include "kivora/lumenfind/components/gameView/PowerupButton.h"
#include "kivora/lumenfind/components/gameView/ScoreBox.h"
#include "kivora/lumenfind/components/gameView/TimerBox.h"
#include "kivora/lumenfind/components/gameView/imageMode/ImagePreview.h"
#include "kivora/lumenfind/components/gameView/imageMode/ImagePreviewHolder.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/ui/List.h"

#include <cctype>
#include <string>

namespace panels {
namespace {

using lf::PowerupInfo;

class LeftControlBoxTest : public PanelFixture {
protected:
    std::shared_ptr<lf::Level> playImage() { return play(makeRecord(8)); }

    // Any id other than the first two selects the locator, and countOf falls back in the same way,
    // so the two helpers stay in step.
    lf::PowerupButton& buttonOf(const std::string& id) {
        if (id == PowerupInfo::FREEZE_TIME) return *panel->freezeButton();
        if (id == PowerupInfo::INSTANT_HINT) return *panel->instaHintButton();
        return *panel->objectLocatorButton();
    }
    int countOf(const std::string& id) const {
        if (id == PowerupInfo::FREEZE_TIME) return powerups->freezeAmount();
        if (id == PowerupInfo::INSTANT_HINT) return powerups->instaHintAmount();
        return powerups->objectLocatorAmount();
    }
    // The list is validated first so that its renderers match the current set. They keep the
    // list's order, which lets a test pair shown[1] with the object at index 1. A renderer of
    // another type would appear here as a null pointer.
    std::vector<std::shared_ptr<lf::ImagePreview>> previews() {
        auto holder = panel->hoGroup()->imageHolder();
        holder->dataGroup()->validateNow();
        std::vector<std::shared_ptr<lf::ImagePreview>> out;
        for (auto& r : holder->dataGroup()->renderers())
            out.push_back(std::dynamic_pointer_cast<lf::ImagePreview>(r));
        return out;
    }
};

// One power-up that runs for a fixed time: its id, the text its usage report must contain and the
// milliseconds until it ends.
struct RunningCase {
    const char* id;
    const char* report;
    int endAfterMs;
};

// A case named after its power-up id, which gtest does not take as it stands: "freeze_time" gives
// "freezeTime".
std::string caseName(const char* id) {
    std::string name;
    // The flag carries over to the next character that is not an underscore, so two underscores in
    // a row still raise only one letter.
    for (bool upper = false; *id; ++id) {
        if (*id == '_') {
            upper = true;
            continue;
        }
        // std::toupper is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast.
        name += upper ? char(std::toupper(static_cast<unsigned char>(*id))) : *id;
        upper = false;
    }
    return name;
}

class RunningPowerupTest : public LeftControlBoxTest, public ::testing::WithParamInterface<RunningCase> {};

TEST_P(RunningPowerupTest, SpendsAtItsBeginAndDimsUntilItsEnd) {
    const RunningCase& c = GetParam();
    // Both counts are set, whichever power-up the case uses, and before the panel exists, so the
    // button starts at 2.
    powerups->setFreezeAmount(2);
    powerups->setInstaHintAmount(2);
    auto level = playImage();
    auto& button = buttonOf(c.id);
    EXPECT_EQ(button.amount(), 2);

    tap(button);
    EXPECT_EQ(lf::LMFGlobals::clickedPowerupId, c.id);
    EXPECT_EQ(lf::LMFGlobals::used_power_ups, 1);
    // The power-up is spent at its begin, not at its end: the stored count falls from 2 to 1
    // before the clock has moved.
    EXPECT_EQ(countOf(c.id), 1);
    EXPECT_EQ(button.amount(), 1);
    EXPECT_TRUE(button.temporaryDisabled());
    EXPECT_FLOAT_EQ(button.alpha(), 0.5f);
    EXPECT_EQ(reportsOf(c.report), 1);
    // The id is wrapped in a std::string so that the characters are compared and not the two
    // pointers.
    const bool freeze = c.id == std::string(PowerupInfo::FREEZE_TIME);
    EXPECT_EQ(panel->timerBox()->frozenPlate()->visible(), freeze);
    // The snowflake stands in for the clock beside the digits.
    EXPECT_EQ(panel->timerBox()->frozenIcon()->visible(), freeze);
    EXPECT_EQ(panel->timerBox()->clockIcon()->visible(), !freeze);

    // A press while it runs only marks which power-up was asked for.
    lf::LMFGlobals::clickedPowerupId = "other";
    // The global was overwritten with "other" just before, because it already held the right id
    // from the first tap and a press that did nothing would go unnoticed.
    tap(button);
    EXPECT_EQ(lf::LMFGlobals::clickedPowerupId, c.id);
    EXPECT_EQ(countOf(c.id), 1);
    EXPECT_EQ(lf::LMFGlobals::used_power_ups, 1);

    // The extra second carries the clock clearly past the end: 11000 ms for the freeze and 4000 ms
    // for the hint.
    clock->advance(c.endAfterMs + 1000);
    EXPECT_FALSE(button.temporaryDisabled());
    EXPECT_FLOAT_EQ(button.alpha(), 1.f);
    EXPECT_FALSE(panel->timerBox()->frozenPlate()->visible());
    EXPECT_FALSE(panel->timerBox()->frozenIcon()->visible());
    EXPECT_TRUE(panel->timerBox()->clockIcon()->visible());
    EXPECT_TRUE(popups.empty());
}

// The second value of each case is searched for as part of a report, so its quotes and capitals
// must match the logged text.
INSTANTIATE_TEST_SUITE_P(
    Panels, RunningPowerupTest,
    ::testing::Values(RunningCase{PowerupInfo::FREEZE_TIME, "Used Powerup 'Time Freeze'", 10000},
                      RunningCase{PowerupInfo::INSTANT_HINT, "Used Powerup 'Instant Hint'", 3000}),
    [](const auto& info) { return caseName(info.param.id); });

class EmptyPowerupTest : public LeftControlBoxTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EmptyPowerupTest, OpensTheOfferAndStaysAtFullAlpha) {
    const char* id = GetParam();
    // All three counts are zero whichever button is tested, so no other power-up can step in for
    // the empty one.
    powerups->setFreezeAmount(0);
    powerups->setInstaHintAmount(0);
    powerups->setObjectLocatorAmount(0);
    auto level = playImage();
    auto& button = buttonOf(id);
    EXPECT_FALSE(button.powerupAvailable());
    // An empty button is not dimmed. Half alpha marks a power-up that is running, while an empty
    // one still invites the tap that opens the offer.
    EXPECT_FLOAT_EQ(button.alpha(), 1.f);
    tap(button);
    EXPECT_EQ(lf::LMFGlobals::clickedPowerupId, id);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], "PayOrWatchPopup");
    // Opening the offer is not a use: the counter stays at 0, nothing becomes active and the
    // stored count does not drop below zero.
    EXPECT_EQ(lf::LMFGlobals::used_power_ups, 0);
    EXPECT_TRUE(level->activePowerups().empty());
    EXPECT_EQ(countOf(id), 0);
}

INSTANTIATE_TEST_SUITE_P(Panels, EmptyPowerupTest,
                         ::testing::Values(PowerupInfo::FREEZE_TIME, PowerupInfo::INSTANT_HINT,
                                           PowerupInfo::OBJECT_LOCATOR),
                         [](const auto& info) { return caseName(info.param); });

TEST_F(LeftControlBoxTest, ObjectLocatorCancelSpendsNothingAndLeavesTheButtonUsable) {
    powerups->setObjectLocatorAmount(1);
    auto level = playImage();
    tap(*panel->objectLocatorButton());
    EXPECT_TRUE(panel->locateDialog()->visible());
    // While the player chooses, the whole group of previews glows. The button stays enabled
    // because nothing has been spent yet.
    EXPECT_FALSE(panel->hoGroup()->filters().empty());
    EXPECT_FALSE(panel->objectLocatorButton()->temporaryDisabled());

    // Pressed again while choosing: the begin goes out again, still nothing spent.
    tap(*panel->objectLocatorButton());
    // This counter follows the presses that begin a power-up, not the units spent: two taps make
    // it 2 while the stored amount is still 1.
    EXPECT_EQ(lf::LMFGlobals::used_power_ups, 2);
    EXPECT_EQ(powerups->objectLocatorAmount(), 1);

    tap(*panel->locateDialogClickArea());
    EXPECT_FALSE(panel->locateDialog()->visible());
    EXPECT_TRUE(panel->hoGroup()->filters().empty());
    EXPECT_TRUE(level->activePowerups().empty());
    EXPECT_EQ(powerups->objectLocatorAmount(), 1);
    EXPECT_EQ(count(busEvents, lf::LevelEvent::POWER_OBJECT_LOCATOR_END), 1);
    // The cancel tap is heard once only.
    tap(*panel->locateDialogClickArea());
    EXPECT_EQ(count(busEvents, lf::LevelEvent::POWER_OBJECT_LOCATOR_END), 1);
    // The search text is only the name, so a usage report in any wording that contains it would
    // fail the test.
    EXPECT_EQ(reportsOf("Object Locator"), 0);
}

TEST_F(LeftControlBoxTest, ObjectLocatorTakesOnlyTheFirstTapOnAnUnfoundPreview) {
    powerups->setObjectLocatorAmount(2);
    auto level = playImage();
    // The previews are fetched once and kept, so the later checks look at the same renderers that
    // were tapped.
    auto shown = previews();
    ASSERT_GE(shown.size(), 3u);

    // Taps before the locator runs go nowhere.
    tap(*shown[1]);
    EXPECT_EQ(panel->locatedContainer(), nullptr);

    tap(*panel->objectLocatorButton());
    // The object is marked as found without any event, so the tap that follows has to be turned
    // down by reading the flag itself.
    shown[0]->data()->setFound(true);
    tap(*shown[0]);                      // found object
    tap(*panel->hoGroup()->container()); // beside the previews
    EXPECT_EQ(panel->locatedContainer(), nullptr);
    EXPECT_EQ(powerups->objectLocatorAmount(), 2);

    // A tap on a picture inside the preview counts as a tap on the preview.
    tap(*shown[1]->regularImage());
    EXPECT_EQ(panel->locatedContainer(), shown[1]);
    // The locator is paid for at the choice and not at the press of its button, which is why the
    // amount was still 2 just before.
    EXPECT_EQ(powerups->objectLocatorAmount(), 1);
    EXPECT_TRUE(panel->objectLocatorButton()->temporaryDisabled());
    EXPECT_FALSE(panel->locateDialog()->visible());
    EXPECT_TRUE(panel->hoGroup()->filters().empty());
    EXPECT_EQ(shown[1]->filters(), lf::LevelConstants::PREVIEW_LOCATOR_FILTERS());
    EXPECT_EQ(reportsOf("Used Powerup 'Object Locator'"), 1);
    // The hint has to go to the tapped object, at index 1, and not to the first unfound one.
    EXPECT_EQ(fake(level->data(), 1)->hints, 1);

    // The choice is already made, so a tap on another preview must neither move the glow nor spend
    // a second unit; the amount stays at 1.
    tap(*shown[2]);
    EXPECT_EQ(panel->locatedContainer(), shown[1]);
    EXPECT_EQ(powerups->objectLocatorAmount(), 1);

    // The hint plays out: the locator ends and the glow goes.
    clock->advance(3000);
    EXPECT_EQ(count(busEvents, lf::LevelEvent::POWER_OBJECT_LOCATOR_END), 1);
    EXPECT_FALSE(panel->objectLocatorButton()->temporaryDisabled());
    EXPECT_TRUE(shown[1]->filters().empty());
    // The reference to the chosen preview is dropped at the end, so the next run of the locator
    // starts without an old choice.
    EXPECT_EQ(panel->locatedContainer(), nullptr);
}

TEST_F(LeftControlBoxTest, FreeHintCoolsDownUntilTheLevelEnablesIt) {
    auto level = playImage();
    auto& hint = *panel->hintButton();
    tap(hint);
    EXPECT_FALSE(panel->hintAvailable());
    EXPECT_FLOAT_EQ(hint.alpha(), 0.5f);
    EXPECT_EQ(lf::LMFGlobals::used_power_ups, 1);
    // With nothing found yet, the free hint goes to the object at index 0.
    EXPECT_EQ(fake(level->data(), 0)->hints, 1);
    EXPECT_EQ(reportsOf("hint: "), 1);

    // Cooling: no hint, no report, no sound of the panel's own.
    ticks(10);
    // This tap falls 10 ticks into the cooling; the hint is expected back once 31 ticks have
    // passed in all. The counter staying at 1 shows that the tap was ignored, not queued.
    tap(hint);
    EXPECT_EQ(lf::LMFGlobals::used_power_ups, 1);
    EXPECT_EQ(reportsOf("hint: "), 1);
    EXPECT_EQ(soundsOn("fx.game_view"), 0);

    ticks(21);
    EXPECT_TRUE(panel->hintAvailable());
    EXPECT_FLOAT_EQ(hint.alpha(), 1.f);
    tap(hint);
    EXPECT_EQ(lf::LMFGlobals::used_power_ups, 2);
}

TEST_F(LeftControlBoxTest, PowerUpdateShowsNewCountsAtOnce) {
    powerups->setFreezeAmount(0);
    auto level = playImage();
    EXPECT_FALSE(panel->freezeButton()->powerupAvailable());
    powerups->setFreezeAmount(1);
    powerups->setInstaHintAmount(4);
    powerups->setObjectLocatorAmount(5);
    // One event without any payload covers all three power-ups, so the panel has to read the new
    // counts from the store itself.
    lf::LevelEvent update(lf::LevelEvent::POWER_UPDATE);
    context->bus()->dispatchEvent(update);
    EXPECT_TRUE(panel->freezeButton()->powerupAvailable());
    EXPECT_EQ(panel->freezeButton()->amount(), 1);
    EXPECT_EQ(panel->instaHintButton()->amount(), 4);
    EXPECT_EQ(panel->objectLocatorButton()->amount(), 5);
    EXPECT_EQ(panel->objectLocatorButton()->theText()->text(), "5");
    EXPECT_EQ(panel->freezeButton()->prefix(), "FREEZE");
    EXPECT_EQ(panel->instaHintButton()->prefix(), "REVEAL");
    EXPECT_EQ(panel->objectLocatorButton()->prefix(), "LOCATE");
}

TEST_F(LeftControlBoxTest, PauseButtonClicksPausesTheLevelAndAsksForThePauseScreen) {
    auto level = playImage();
    tap(*panel->pauseButton());
    // Exactly one sound is allowed, and the size must be asserted before the first entry is read.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].id, "fx.game_view");
    EXPECT_EQ(sounds[0].sound, "click");
    EXPECT_TRUE(level->isPaused());
    EXPECT_EQ(views, std::vector<std::string>{lf::ViewEvent::PAUSE_VIEW});
}

TEST_F(LeftControlBoxTest, BusHandlersRunOnlyWhileThePanelIsShown) {
    powerups->setFreezeAmount(3);
    auto level = playImage();
    hidePanel();
    // The power-up is used on the level directly while the panel is off the stage. The count stays
    // at 3 because spending belongs to the panel's bus handler, which does not run while the panel
    // is hidden.
    level->usePowerUp(PowerupInfo::FREEZE_TIME);
    EXPECT_EQ(powerups->freezeAmount(), 3);
    // Eleven seconds outlast the ten of the freeze, so it is over before the same panel is shown
    // again.
    clock->advance(11000);
    showPanel();
    EXPECT_EQ(panel->freezeButton()->amount(), 3);
}

// The promotion flag wins over the mode: mode 2 reads "Bonus" without it and "Special!" with it.
// Two spaces stand between word and number.
TEST(LeftControlBoxLabel, ShowsSpecialForPromotionsAndTheModeWordOtherwise) {
    struct Case {
        bool promo;
        int mode;
        const char* expected;
    };
    for (const Case& c : {Case{false, 0, "Level  7"}, Case{false, 1, "Level  7"}, Case{false, 2, "Bonus  7"},
                          Case{true, 0, "Special!"}, Case{true, 2, "Special!"}}) {
        auto record = std::make_shared<lf::LevelData>(7, c.mode, "7", "/bg.jpg", "", 60, std::nullopt, false,
                                                      false, false, c.promo);
        EXPECT_EQ(lf::LeftControlBox::getLevelLabel(record, c.mode), c.expected);
    }
}

} // namespace
} // namespace panels

namespace panels {
namespace {

TEST_F(LeftControlBoxTest, ThePressedCountMovesByItsThemesOffset) {
    // The blue theme's count follows the pressed button down by four; the steampunk count stands still.
    const float press = lf::SkinAssets::currentSkin() == lf::SkinAssets::SKIN_STEAMPUNK ? 0.f : 4.f;
    auto level = playImage();
    auto& button = *panel->freezeButton();
    auto& text = *button.theText();
    // The resting position is the base for every step below. The second press therefore expects an
    // offset of 4 again and not 8, which would reveal a shift that adds up or is not undone.
    const float x = text.x(), y = text.y();
    struct Step {
        const char* type;
        float dx, dy;
    };
    // Both ways out of a press are covered: the pointer rolling off the button and the release
    // over it must each bring the count back to rest.
    for (const Step& s :
         {Step{platform::MouseEvent::MOUSE_DOWN, press, press}, Step{platform::MouseEvent::ROLL_OUT, 0, 0},
          Step{platform::MouseEvent::MOUSE_DOWN, press, press}, Step{platform::MouseEvent::MOUSE_UP, 0, 0}}) {
        SCOPED_TRACE(s.type);
        platform::MouseEvent e(s.type, {0, 0}, {0, 0}, s.type != std::string(platform::MouseEvent::ROLL_OUT),
                               true);
        button.theButton()->dispatchEvent(e);
        EXPECT_FLOAT_EQ(text.x(), x + s.dx);
        EXPECT_FLOAT_EQ(text.y(), y + s.dy);
    }
}

} // namespace
} // namespace panels
