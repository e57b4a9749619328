/*
 * Drives the level select through a real navigator and bus and checks its strip of level tiles,
 * its pager and its ways out. Each test shows a view for a mode, then taps tiles, dispatches
 * button events or calls the arrow handler, and turns the manual clock until layout or scrolling
 * has settled. Outcomes are read from the view's scroll state and from the sounds and screens
 * recorded by the fixture. Most tests use the default catalogue of 15 story and 3 promotional
 * levels; those needing another one rebuild the fixture first.
 */
#include "LevelSelectFixture.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/LevelThumbnailRendererBlue.h"
#include "kivora/lumenfind/components/Pager.h"
#include "kivora/lumenfind/level/LevelList.h"
#include "kivora/lumenfind/popups/PrevLevelPopup.h"
#include "kivora/lumenfind/views/skins/LevelSelectViewSkin.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Shape.h"
#include "platform/effects/Animate.h"
#include "platform/ui/Button.h"
#include "platform/ui/HScroller.h"
#include "platform/ui/List.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

// 19 blue tiles of 165 with gaps of 30 make a strip 3675 wide; it shows 1024 - 2 x 20 = 984 of it,
// so an arrow step is 1014 and the scroll range 2691.
// Tiles 165 wide with gaps of 30: the 984 between the paddings hold five whole tiles (945).
constexpr double PITCH = 165 + 30;
// Five tiles and the four gaps between them: 5 x 195 - 30 = 945.
constexpr double VISIBLE = 5 * PITCH - 30;
// One window plus the gap after it, 945 + 30 = 975, which is exactly five pitches. A step
// therefore lands on the left edge of a tile.
constexpr double STEP = VISIBLE + 30;
// The furthest scroll position, 3675 - 945 = 2730. That is 14 pitches, so the last page also
// starts at a tile.
constexpr double RANGE = 3675 - VISIBLE;

// Starts the default catalogue for every test, which gives 18 records a mode and, with the coming
// soon tile, 19 tiles.
class LevelSelectViewTest : public LevelSelectFixture {
public:
    void SetUp() override {
        LevelSelectFixture::SetUp();
        start();
    }
    // Gives null when the renderer at that index is not a blue thumbnail. The index counts from 0,
    // so level 1 is tile 0.
    std::shared_ptr<LevelThumbnailRendererBlue> tile(const LevelSelectView& view, std::size_t index) const {
        return std::dynamic_pointer_cast<LevelThumbnailRendererBlue>(view.dataGroup()->renderers().at(index));
    }
    // An arrow press and the whole scroll animation.
    void press(LevelSelectView& view, const char* arrow) {
        // Calls the handler directly instead of clicking the button. The clock then runs past
        // SCROLL_MS, because a press during a running scroll is ignored and a following call would
        // be lost.
        view.onPagerArrowClicked(arrow);
        turn(LevelSelectView::SCROLL_MS + 100);
    }
};

TEST_F(LevelSelectViewTest, EachModeGetsOneComingSoonRecordPerRunOutsideTheCatalogue) {
    auto image = show(0);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->dataProvider());
    ASSERT_EQ(image->dataProvider()->size(), 19u);
    // Compares just the catalogue's 18 records; the 19th entry of the provider is the extra one
    // checked below.
    EXPECT_TRUE(std::equal(levels->getArrayOfLevelsByMode(0)->begin(),
                           levels->getArrayOfLevelsByMode(0)->end(), image->dataProvider()->begin()))
        << "the catalogue's records, in its order";
    const auto comingSoon = image->dataProvider()->back();
    EXPECT_TRUE(comingSoon->fakeButtonForComingSoon());
    // The extra record has the same id as level 1, so it is told apart by its flag and not by its
    // id.
    EXPECT_EQ(comingSoon->id(), 1);
    EXPECT_FALSE(levels->getLevelData(1, 0)->fakeButtonForComingSoon()) << "a copy, not the first record";
    ASSERT_EQ(image->dataGroup()->renderers().size(), 19u);
    EXPECT_EQ(tile(*image, 18)->data(), comingSoon);
    // Index 15 holds level 16, the first promotional level, directly after the 15 story levels.
    EXPECT_EQ(tile(*image, 15)->data(), levels->getLevelData(16, 0));

    auto again = show(0);
    // Makes sure a second view was built, so finding the same coming soon record below shows that
    // it outlives the view and is not made again.
    ASSERT_NE(again, image);
    EXPECT_EQ(again->dataProvider()->size(), 19u);
    EXPECT_EQ(again->dataProvider()->back(), comingSoon);

    auto word = show(1);
    EXPECT_EQ(word->mode(), 1);
    ASSERT_EQ(word->dataProvider()->size(), 19u);
    EXPECT_TRUE(word->dataProvider()->back()->fakeButtonForComingSoon());
    EXPECT_EQ(word->dataProvider()->back()->mode(), 1);
    // Each mode has a coming soon record of its own, carrying that mode.
    EXPECT_NE(word->dataProvider()->back(), comingSoon);
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ(levels->getArrayOfLevelsByMode(mode)->size(), 18u)
            << "the catalogue holds only its records";
    // Had the extra record been added to the catalogue, it would have been the 19th there.
    EXPECT_EQ(levels->getLevelData(19, 0), nullptr);
}

TEST_F(LevelSelectViewTest, ScreenWithoutAModeShowsImageMode) {
    auto view = show(std::nullopt);
    EXPECT_EQ(view->mode(), 0);
    ASSERT_TRUE(view->dataProvider());
    EXPECT_EQ(view->dataProvider()->front(), levels->getLevelData(1, 0));
}

TEST_F(LevelSelectViewTest, ACatalogueMissingALevelGetsNoComingSoonTile) {
    // SetUp has already started the default catalogue, so the fixture is rebuilt and its recorders
    // dropped before start builds another context. From then on the recorders listen to the new
    // bus only.
    TearDown();
    SetUp();
    recorders.clear();
    start(14, 3);
    auto view = show(0);
    // 14 story and 3 promotional levels give 17 tiles, with nothing added at the end.
    ASSERT_EQ(view->dataProvider()->size(), 17u);
    for (const auto& r : *view->dataProvider())
        EXPECT_FALSE(r->fakeButtonForComingSoon());
}

// The real catalogue over five small descriptions (four story levels and one promotional), with the
// named ones left out of the build.
std::function<std::shared_ptr<platform::Bean>()> catalogueWithout(std::set<int> leftOut) {
    // The set is captured by value because the context calls this factory after catalogueWithout
    // has returned.
    return [leftOut] {
        auto list = std::make_shared<LevelList>();
        list->setSource({[leftOut](const std::string& entry) -> std::optional<std::string> {
                             // Reads the number after the first underscore, so an entry named
                             // x_3.xml would give 3. Parsing stops at the first character that is
                             // not a digit.
                             const int id = std::stoi(entry.substr(entry.find('_') + 1));
                             if (leftOut.count(id)) return std::nullopt;
                             const std::string n = std::to_string(id);
                             return "<level id=\"" + n +
                                    "\" lockedImageMode=\"false\"><regular displayName=\"" + n +
                                    "\" sound=\"" + n + "\" time=\"240\"/><bonus displayName=\"" + n +
                                    "\" sound=\"" + n + "\" time=\"120\"/></level>";
                         },
                         [](const std::string& key) -> std::optional<int> {
                             // Four story levels and one promotional level, so a complete mode
                             // holds ids 1 to 5.
                             if (key == LevelList::LEVELS_PER_MODE_KEY) return 4;
                             if (key == LevelList::PROMO_LEVELS_PER_MODE_KEY) return 1;
                             return std::nullopt;
                         }});
        return list;
    };
}

TEST_F(LevelSelectViewTest, TheCatalogueAnswersOnlyItsOwnRecordsAfterEveryModeWasVisited) {
    struct Case {
        const char* name;
        std::set<int> leftOut;
        std::size_t tiles;
    };
    // A complete mode shows 5 records plus the coming soon tile, 6 in all. With one description
    // left out, 4 records remain and no tile is added.
    const Case cases[] = {
        {"every description", {}, 6},
        {"the second description left out", {2}, 4},
        {"the last story description left out", {4}, 4},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        recorders.clear();
        // LevelList keeps state outside its instances, so it is reset before each catalogue and
        // once more after the last, to keep this small setup away from other tests.
        LevelList::reset();
        startWith(catalogueWithout(c.leftOut));
        auto catalogue = context->get<ILevelList>();
        catalogue->initialize();
        for (int mode = 0; mode < 3; ++mode) {
            auto view = show(mode);
            ASSERT_TRUE(view && view->dataProvider()) << c.name;
            EXPECT_EQ(view->dataProvider()->size(), c.tiles) << c.name;
            EXPECT_EQ(view->dataProvider()->back()->fakeButtonForComingSoon(), c.leftOut.empty()) << c.name;
        }
        // A second loop, so that the catalogue is examined only after all three modes have had the
        // chance to add their extra record.
        for (int mode = 0; mode < 3; ++mode) {
            EXPECT_EQ(catalogue->getArrayOfLevelsByMode(mode)->size(), 5 - c.leftOut.size()) << c.name;
            // Level 5 must be found by its id even when a description is missing. With only 4
            // records left, a lookup by position would miss it.
            auto last = catalogue->getLevelData(5, mode);
            ASSERT_TRUE(last) << c.name;
            EXPECT_EQ(last->id(), 5) << c.name;
            EXPECT_FALSE(last->fakeButtonForComingSoon()) << c.name;
            // Id 6 would be the place after the last record, where a coming soon record put into
            // the catalogue would show up.
            EXPECT_EQ(catalogue->getLevelData(6, mode), nullptr) << c.name;
        }
    }
    LevelList::reset();
}

TEST_F(LevelSelectViewTest, TapsOnTheStripStartALevelOrOpenANoticeOverTheStrip) {
    auto view = show(0);
    tap(*tile(*view, 0));
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].type(), ViewEvent::GAME_VIEW);
    EXPECT_EQ(screens[0].viewData->levelData, levels->getLevelData(1, 0));
    EXPECT_EQ(sounds, std::vector<std::string>{"fx.level_thumb1=click"});

    // Level 2 is not open yet in this catalogue, so the tap opens the notice and the number of
    // screen changes stays at 1.
    tap(*tile(*view, 1));
    EXPECT_EQ(screens.size(), 1u);
    auto open = popups().popups();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PrevLevelPopup>(open[0]));
    // Over the strip's visible window: the whole strip reaches far beyond the screen.
    EXPECT_EQ(popups().parentOf(open[0].get()), view->stripWindow());
    // Lets the popup be laid out before its bounds are read; they must lie within the 1024 wide
    // screen.
    turn();
    const auto area = open[0]->getBounds(nullptr);
    EXPECT_GE(area.x, 0);
    EXPECT_LE(area.x + area.width, 1024);
}

TEST_F(LevelSelectViewTest, PageCountComesFromTheStripWidth) {
    auto view = show(0);
    // The visible width is the 945 of five whole tiles and not the 984 between the paddings.
    EXPECT_FLOAT_EQ(view->list()->visibleWidth(), float(VISIBLE));
    EXPECT_FLOAT_EQ(view->list()->contentWidth(), 3675);
    // ceil((3675 - 20 - 20) / 1024)
    EXPECT_EQ(view->pager()->numPages(), 4u);
    EXPECT_EQ(view->pager()->pageLabel()->text(), "1");
}

TEST_F(LevelSelectViewTest, ArrowsStepByTheVisibleWidthAndStopAtTheEnds) {
    auto view = show(0);
    struct Step {
        const char* arrow;
        double position;
        const char* page;
    };
    // The steps build on each other: each starts where the one before stopped. The page label is
    // the dot number plus one, so dot 2 reads "3".
    const Step steps[] = {
        {LevelSelectView::PAGER_LEFT, 0, "1"},            // at the start: nothing moves
        {LevelSelectView::PAGER_RIGHT, STEP, "2"},        // 975 / 2730 -> dot 1
        {LevelSelectView::PAGER_RIGHT, 2 * STEP, "3"},    // 0.71 -> dot 2
        {LevelSelectView::PAGER_RIGHT, RANGE, "4"},       // 2925 clamps to the end
        {LevelSelectView::PAGER_RIGHT, RANGE, "4"},       // at the end: nothing moves
        {LevelSelectView::PAGER_LEFT, RANGE - STEP, "3"}, // 1755 / 2730 = 0.64 -> dot 2
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.arrow) + " to " + std::to_string(s.position));
        press(*view, s.arrow);
        // The scroll must be over, otherwise the next press would be ignored and the rest of the
        // table would be off.
        EXPECT_FALSE(view->scrollEffect()->isPlaying());
        EXPECT_DOUBLE_EQ(view->nextPos(), s.position);
        EXPECT_FLOAT_EQ(view->list()->horizontalScrollPosition(), float(s.position));
        EXPECT_EQ(view->pager()->pageLabel()->text(), s.page);
        // Every page starts at a tile, so none is cut at either edge.
        EXPECT_EQ(std::fmod(s.position, PITCH), 0);
    }
}

TEST_F(LevelSelectViewTest, ArrowPressWhileScrollingIsIgnored) {
    auto view = show(0);
    view->onPagerArrowClicked(LevelSelectView::PAGER_RIGHT);
    // Stops the clock partway through the scroll, so the second press meets a running animation.
    turn(100);
    ASSERT_TRUE(view->scrollEffect()->isPlaying());
    const float midway = view->list()->horizontalScrollPosition();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, STEP);
    view->onPagerArrowClicked(LevelSelectView::PAGER_RIGHT);
    // If the second press had counted, the target would be 2 x 975 = 1950 and the start would be
    // the midway position.
    EXPECT_DOUBLE_EQ(view->nextPos(), STEP);
    EXPECT_DOUBLE_EQ(view->previousPos(), 0);
    turn(1000);
    EXPECT_FLOAT_EQ(view->list()->horizontalScrollPosition(), float(STEP));
}

TEST_F(LevelSelectViewTest, ArrowButtonReleaseMovesTheStrip) {
    auto view = show(0);
    // Goes through the button's own click listener, unlike the tests that call the handler
    // directly.
    platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
    view->pagerRight()->dispatchEvent(click);
    turn(1000);
    EXPECT_FLOAT_EQ(view->list()->horizontalScrollPosition(), float(STEP));
    EXPECT_TRUE(sounds.empty()) << "the arrows play no press sound";
}

TEST_F(LevelSelectViewTest, OnePageIgnoresTheArrows) {
    TearDown();
    SetUp();
    recorders.clear();
    // Four levels make at most five tiles, and five tiles are 945 wide, so the strip never exceeds
    // its window and the scroll range is 0.
    start(4, 0);
    auto view = show(0);
    EXPECT_EQ(view->pager()->numPages(), 1u);
    view->onPagerArrowClicked(LevelSelectView::PAGER_RIGHT);
    EXPECT_FALSE(view->scrollEffect()->isPlaying());
    EXPECT_DOUBLE_EQ(view->nextPos(), 0);
    // The strip fits its window: the end of a touch reports the first page, not 0 / 0.
    platform::Event end(platform::HScroller::TOUCH_INTERACTION_END);
    view->list()->dispatchEvent(end);
    EXPECT_EQ(view->pager()->value(), 0);
}

TEST_F(LevelSelectViewTest, EndOfASwipeTellsThePagerButLeavesTheArrowTarget) {
    auto view = show(0);
    // Moves the list as a finger would, without going through the arrow handler, so the view's own
    // target stays at 0.
    view->list()->setHorizontalScrollPosition(float(RANGE));
    platform::Event end(platform::HScroller::TOUCH_INTERACTION_END);
    view->list()->dispatchEvent(end);
    // The pager receives the position as a share of the range: 2730 / 2730 = 1, the last page.
    EXPECT_DOUBLE_EQ(view->pager()->value(), 1);
    EXPECT_EQ(view->pager()->pageLabel()->text(), "4");
    EXPECT_DOUBLE_EQ(view->nextPos(), 0);
    // The next arrow press starts from the swiped position towards the old target.
    view->onPagerArrowClicked(LevelSelectView::PAGER_RIGHT);
    EXPECT_DOUBLE_EQ(view->previousPos(), RANGE);
    // The target is counted from the old one, 0 + 975, while the strip stands at 2730. This press
    // on the right arrow therefore scrolls the strip back to the left.
    EXPECT_DOUBLE_EQ(view->nextPos(), STEP);
}

TEST_F(LevelSelectViewTest, BackGoesToTheMainMenuOnAFirstRunElseToTheModeSelect) {
    struct Case {
        bool firstRun;
        const char* screen;
    };
    for (const Case& c : {Case{true, ViewEvent::MAIN_MENU_VIEW}, Case{false, ViewEvent::MODE_SELECT_VIEW}}) {
        SCOPED_TRACE(c.screen);
        // The flag is set before the view is shown, and both lists are emptied so that each case
        // sees its own events only.
        LMFGlobals::isFirstTimeUser = c.firstRun;
        screens.clear();
        sounds.clear();
        auto view = show(0);
        auto back = view->frame()->backButton();
        // The sound belongs to the press and the screen change to the click, so the two events are
        // sent and checked separately.
        platform::Event down(platform::Button::BUTTON_DOWN);
        back->dispatchEvent(down);
        EXPECT_EQ(sounds, std::vector<std::string>{"fx.click=click"});
        platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
        back->dispatchEvent(click);
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(screens[0].type(), c.screen);
        // The event carries no view data, so neither a mode nor a level is passed on to the next
        // screen.
        EXPECT_FALSE(screens[0].viewData);
    }
}

TEST_F(LevelSelectViewTest, EveryFrameRaisesTheRunsAdCounter) {
    // The counter is static and keeps its value from one view to the next, so the test measures
    // the rise from here and not an absolute number.
    const unsigned before = LevelSelectViewSkin::adsCounter();
    show(0);
    show(1);
    EXPECT_EQ(LevelSelectViewSkin::adsCounter(), before + 2);
}

} // namespace
