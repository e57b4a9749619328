/*
 * Builds the blue and steampunk level tiles from made-up level records, puts them on a test stage
 * and checks what they show, where their parts lie and what a press or tap does. One table of
 * records serves both kinds of tile: the blue test walks through all of it, and the others pick
 * rows by index. Tiles hang in a strip group, which is also the parent expected for the notices
 * they open. Loops remove each tile and run a turn before the next one, so that two tiles never
 * overlap under the pointer.
 */
#include "kivora/lumenfind/views/LevelSelectFixture.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/LevelThumbnailRendererBlue.h"
#include "kivora/lumenfind/components/LevelThumbnailRendererSteampunk.h"
#include "kivora/lumenfind/popups/ComingSoonPopup.h"
#include "kivora/lumenfind/popups/PrevLevelPopup.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/render/Mask.h"
#include "platform/ui/Group.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

// The fields up to comingSoon feed the record; the rest is what the blue tile must show for it.
// Modes 0, 1 and 2 are image, word and letter, and the mode picks which of the three locked flags
// counts. The first row has mode 1 with just lockedWord false, so its tile is open.
struct TileCase {
    const char* what;
    int id;
    int mode;
    bool promo;
    bool lockedImage, lockedWord, lockedLetter;
    int stars;
    bool comingSoon;
    // What the blue tile shows and plays.
    const char* caption; // "" for none
    const char* picture;
    bool cup;
    // Three entries when stars are shown, filled from the left: two earned stars give full, full,
    // empty. The list is empty for a locked or coming-soon tile.
    std::vector<std::string> starPictures;
    const char* pressSound; // "" for none
};

// Other tests refer to rows 0, 1, 2 and 6 by index, as the open, locked, letter-mode and
// coming-soon records. Add new rows at the end, or those tests will silently run on a different
// record.
const std::vector<TileCase> TILE_CASES = {
    {"open in word mode, locked in image mode",
     4,
     1,
     false,
     true,
     false,
     true,
     1,
     false,
     "level 4",
     "level_preview:level_4",
     false,
     {"skin_assets:STAR_FULL", "skin_assets:STAR_EMPTY", "skin_assets:STAR_EMPTY"},
     "fx.level_thumb4=click"},
    {"locked in image mode",
     7,
     0,
     false,
     true,
     false,
     false,
     0,
     false,
     "level 7",
     "skin_assets:LOCKED",
     false,
     {},
     "fx.level_thumb7=locked"},
    {"letter mode, two stars",
     2,
     2,
     false,
     true,
     true,
     false,
     2,
     false,
     "bonus 2",
     "level_preview:level_2",
     true,
     {"skin_assets:STAR_FULL", "skin_assets:STAR_FULL", "skin_assets:STAR_EMPTY"},
     "fx.level_thumb2=click"},
    {"letter-mode promotion",
     16,
     2,
     true,
     false,
     false,
     false,
     3,
     false,
     "Special!",
     "level_preview:level_16",
     true,
     {"skin_assets:STAR_FULL", "skin_assets:STAR_FULL", "skin_assets:STAR_FULL"},
     "fx.level_thumb16=click"},
    {"image-mode promotion, locked",
     17,
     0,
     true,
     true,
     true,
     true,
     0,
     false,
     "Special!",
     "skin_assets:LOCKED",
     false,
     {},
     "fx.level_thumb17=locked"},
    {"unknown mode counts as locked",
     3,
     5,
     false,
     false,
     false,
     false,
     0,
     false,
     "level 3",
     "skin_assets:LOCKED",
     false,
     {},
     "fx.level_thumb3=locked"},
    {"coming soon in letter mode",
     1,
     2,
     false,
     false,
     false,
     false,
     3,
     true,
     "",
     "skin_assets:COMING_SOON",
     false,
     {},
     ""},
};

std::shared_ptr<ILevelData> record(const TileCase& c) {
    auto data = std::make_shared<LevelData>(c.id, c.mode, std::to_string(c.id), "", "", 100, std::nullopt,
                                            c.lockedImage, c.lockedWord, c.lockedLetter, c.promo);
    data->setStarsEarnedHighest(c.stars);
    data->setFakeButtonForComingSoon(c.comingSoon);
    return data;
}

// One part of a built tile where the tile's drawing puts it, listed back to front.
struct Spot {
    const char* part;
    std::shared_ptr<platform::DisplayObject> object;
    float x, y, scale;
};

// Each part's origin and scale in the tile's own space, and that each lies above the one before.
void expectSpots(const platform::DisplayObjectContainer& tile, const std::vector<Spot>& spots) {
    // Starts below zero so that the first part may be child 0.
    int previous = -1;
    for (const auto& s : spots) {
        SCOPED_TRACE(s.part);
        ASSERT_TRUE(s.object);
        // Going through global coordinates and back takes in every scale and offset between the
        // part and the tile. The scale is the distance between the mapped points 0 and 1: a
        // caption drawn at 0.7 puts them 0.7 apart.
        const auto origin = tile.globalToLocal(s.object->localToGlobal({0, 0}));
        const auto unit = tile.globalToLocal(s.object->localToGlobal({1, 0}));
        EXPECT_NEAR(origin.x, s.x, 0.01);
        EXPECT_NEAR(origin.y, s.y, 0.01);
        EXPECT_NEAR(unit.x - origin.x, s.scale, 0.001);
        // The tile's own child that holds the part (the caption stands in a group).
        const platform::DisplayObject* child = s.object.get();
        while (child->parent() && child->parent().get() != &tile)
            child = child->parent().get();
        const int index = tile.getChildIndex(child);
        // The index must rise strictly, so two listed parts may not share the same direct child of
        // the tile.
        EXPECT_GT(index, previous) << "drawn over the part before it";
        previous = index;
    }
}

// The tile's size, a caption spanning it (so its centred text stands in the middle), every part a
// letter-mode tile with stars has, and the picture's own size.
void expectTileAndCaption(const LevelThumbnailRenderer& tile, float width, int fontSize, float captionScale) {
    EXPECT_EQ(tile.width(), width);
    EXPECT_EQ(tile.height(), 260);
    // A failed ASSERT leaves only this helper. Callers therefore check HasFatalFailure before they
    // use the cup or the stars.
    ASSERT_TRUE(tile.caption() && tile.cup());
    ASSERT_EQ(tile.stars().size(), 3u);
    EXPECT_EQ(tile.caption()->fontSize(), fontSize);
    // The caption's own width is measured before scaling: at 0.7 it must be about 235.7 to span
    // the blue tile's 165.
    EXPECT_NEAR(tile.caption()->width() * captionScale, width, 0.01);
    EXPECT_EQ(tile.picture()->width(), 140);
    EXPECT_EQ(tile.picture()->height(), 165);
}

class LevelThumbnailRendererTest : public LevelSelectFixture {
public:
    void SetUp() override {
        LevelSelectFixture::SetUp();
        start();
        strip = std::make_shared<platform::Group>();
        stage->addChild(strip);
    }
    template <typename T> std::shared_ptr<T> place(const std::shared_ptr<ILevelData>& data) {
        // The record is set before the tile joins the strip, and the turn lets it finish building,
        // so callers can read its parts straight away.
        auto tile = std::make_shared<T>();
        tile->setData(std::any(data));
        tile->setPosition(100, 100);
        strip->addChild(tile);
        turn();
        return tile;
    }
    std::shared_ptr<platform::Group> strip;
};

TEST_F(LevelThumbnailRendererTest, BlueTileShowsItsRecordAndPlaysItsOwnPressSound) {
    for (const auto& c : TILE_CASES) {
        SCOPED_TRACE(c.what);
        sounds.clear();
        auto tile = place<LevelThumbnailRendererBlue>(record(c));
        // Tests the first character, so "" means that the tile must have no caption object at all,
        // not an empty one.
        if (*c.caption) {
            ASSERT_TRUE(tile->caption());
            EXPECT_EQ(tile->caption()->text(), c.caption);
        } else {
            EXPECT_FALSE(tile->caption());
        }
        EXPECT_EQ(tile->picture()->source(), c.picture);
        EXPECT_EQ(bool(tile->cup()), c.cup);
        std::vector<std::string> stars;
        for (const auto& s : tile->stars())
            stars.push_back(s->source());
        EXPECT_EQ(stars, c.starPictures);

        // The point is given in the tile's own space and lies on the plate, which covers 165 x 190
        // from y 63.
        stage->pointerDown(tile->localToGlobal({80, 150}));
        EXPECT_TRUE(tile->pressed());
        EXPECT_EQ(tile->plateColor(), LevelThumbnailRendererBlue::COLOR_HOVER_DOWN);
        std::vector<std::string> expected;
        if (*c.pressSound) expected.push_back(c.pressSound);
        EXPECT_EQ(sounds, expected);
        // The tile stands at 100, 100 and is 165 wide, so x 1000 is well outside it. Leaving
        // before the release keeps the press from becoming a tap, which would start a level or
        // open a notice.
        stage->pointerMove({1000, 590});
        EXPECT_FALSE(tile->pressed()) << "the pointer left the tile";
        EXPECT_EQ(tile->plateColor(), LevelThumbnailRendererBlue::COLOR_HOVER_UP);
        stage->pointerUp({1000, 590});
        strip->removeChild(tile);
        turn();
    }
}

// The orb keeps the lock picture even for an open level, where the level's picture lies over it. A
// locked tile therefore has an empty picture source, unlike the blue tile, which shows the lock as
// its picture.
TEST_F(LevelThumbnailRendererTest, SteampunkTileKeepsTheLockOnItsOrbAndShowsThePictureOnlyWhenOpen) {
    struct Case {
        int caseIndex;
        const char* picture;
    };
    // The same records as the blue table: open, locked, coming soon.
    for (const Case& c :
         {Case{0, "level_preview:level_4"}, Case{1, ""}, Case{6, "skin_assets:COMING_SOON"}}) {
        const auto& tc = TILE_CASES[std::size_t(c.caseIndex)];
        SCOPED_TRACE(tc.what);
        auto tile = place<LevelThumbnailRendererSteampunk>(record(tc));
        EXPECT_EQ(tile->orb()->source(), "skin_assets:LOCKED");
        EXPECT_EQ(tile->picture()->source(), c.picture);
        EXPECT_EQ(tile->outerOrb()->source(), "skin_assets:THUMB_ORB_OUTER");
        stage->pointerDown(tile->localToGlobal({115, 150}));
        EXPECT_EQ(tile->outerOrb()->source(), "skin_assets:THUMB_ORB_OUTER_DOWN");
        stage->pointerUp(tile->localToGlobal({115, 150}));
        EXPECT_EQ(tile->outerOrb()->source(), "skin_assets:THUMB_ORB_OUTER");
        // The release above lands on the tile and so completes a tap, which can open a notice. It
        // is removed here so it does not stay over the next tile; nullptr is passed when none is
        // open.
        popups().removePopup(popups().popups().empty() ? nullptr : popups().popups().back());
        strip->removeChild(tile);
        turn();
    }
}

// Both tiles are built for a letter-mode record with stars: it shows every part a tile has.
TEST_F(LevelThumbnailRendererTest, BlueTilePlacesItsPartsWhereItsDrawingSays) {
    auto tile = place<LevelThumbnailRendererBlue>(record(TILE_CASES[2]));
    expectTileAndCaption(*tile, 165, 40, 0.7f);
    if (HasFatalFailure()) return;
    // The frame has no accessor of its own, so it is found as the child directly above the cup.
    const auto frame = tile->getChildAt(tile->getChildIndex(tile->cup()) + 1);
    expectSpots(*tile, {{"plate", tile->plate(), 0, 63, 1},
                        {"picture", tile->picture(), 12, 76, 1},
                        {"caption", tile->caption(), 0, 35, 0.7f},
                        {"cup", tile->cup(), 65, 76, 1},
                        {"cup frame", frame, 6, 69, 1},
                        {"star 1", tile->stars()[0], 0, 210, 1},
                        {"star 2", tile->stars()[1], 55, 210, 1},
                        {"star 3", tile->stars()[2], 110, 210, 1}});
    const auto plate = tile->plate()->graphics().bounds();
    EXPECT_NEAR(plate.width, 165, 1.01);
    EXPECT_NEAR(plate.height, 190, 1.01);
}

TEST_F(LevelThumbnailRendererTest, SteampunkTilePlacesItsPartsWhereItsDrawingSays) {
    auto tile = place<LevelThumbnailRendererSteampunk>(record(TILE_CASES[2]));
    expectTileAndCaption(*tile, 230, 36, 1);
    if (HasFatalFailure()) return;
    expectSpots(*tile, {{"orb", tile->orb(), 0, 22, 1},
                        {"picture", tile->picture(), 30, 53, 1.15f},
                        {"outer orb", tile->outerOrb(), 32, 70, 1},
                        {"caption", tile->caption(), 0, 35, 1},
                        {"cup", tile->cup(), 128, 63, 1},
                        {"star 1", tile->stars()[0], 25, 210, 1},
                        {"star 2", tile->stars()[1], 85, 210, 1},
                        {"star 3", tile->stars()[2], 145, 210, 1}});
    // The picture shows only through the round window, wherever its own scale puts the mask.
    const auto& mask = tile->picture()->mask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->shape, platform::Mask::Shape::Ellipse);
    const auto& box = mask->rect;
    // The mask is kept in the picture's own space, so its centre and right edge are mapped to the
    // tile before comparing. With the picture at x 30 and scale 1.15, a centre at 110 lies at (110
    // - 30) / 1.15, about 69.6, in the picture, and the radius of 80 is also about 69.6 there.
    const auto centre =
        tile->globalToLocal(tile->picture()->localToGlobal({box.x + box.width / 2, box.y + box.height / 2}));
    const auto edge =
        tile->globalToLocal(tile->picture()->localToGlobal({box.x + box.width, box.y + box.height / 2}));
    EXPECT_NEAR(centre.x, 110, 0.01);
    EXPECT_NEAR(centre.y, 151, 0.01);
    EXPECT_NEAR(edge.x - centre.x, 80, 0.01);
    EXPECT_NEAR(box.width, box.height, 0.001) << "a circle";
}

TEST_F(LevelThumbnailRendererTest, TapOnAnOpenTileStartsItsLevel) {
    auto data = record(TILE_CASES[0]);
    auto tile = place<LevelThumbnailRendererBlue>(data);
    tap(*tile);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].type(), ViewEvent::GAME_VIEW);
    ASSERT_TRUE(screens[0].viewData);
    // Compares pointers: the view must receive the very record the tile was given, not an equal
    // copy.
    EXPECT_EQ(screens[0].viewData->levelData, data);
    EXPECT_TRUE(popups().popups().empty());
}

TEST_F(LevelThumbnailRendererTest, LockedAndComingSoonTapsOpenTheirNoticeOverTheStrip) {
    struct Case {
        int caseIndex;
        bool comingSoon;
    };
    for (const Case& c : {Case{1, false}, Case{6, true}}) {
        SCOPED_TRACE(TILE_CASES[std::size_t(c.caseIndex)].what);
        auto tile = place<LevelThumbnailRendererBlue>(record(TILE_CASES[std::size_t(c.caseIndex)]));
        tap(*tile);
        EXPECT_TRUE(screens.empty()) << "no level starts";
        auto open = popups().popups();
        ASSERT_EQ(open.size(), 1u);
        if (c.comingSoon)
            EXPECT_TRUE(std::dynamic_pointer_cast<ComingSoonPopup>(open[0]));
        else
            EXPECT_TRUE(std::dynamic_pointer_cast<PrevLevelPopup>(open[0]));
        // The notice belongs to the strip and not to the tapped tile, so it does not depend on
        // that tile staying in place.
        EXPECT_EQ(popups().parentOf(open[0].get()), strip);
        // Closing the notice keeps the count of one open popup valid for the second case.
        popups().removePopup(open[0]);
        strip->removeChild(tile);
        turn();
    }
}

// Off the stage the pointer can no longer reach the tile, so the events are sent to it directly. A
// listener left behind after removal would then play a sound, start the level or mark the tile as
// pressed.
TEST_F(LevelThumbnailRendererTest, ALeftTileStopsAnsweringTaps) {
    auto tile = place<LevelThumbnailRendererBlue>(record(TILE_CASES[0]));
    strip->removeChild(tile);
    turn();
    platform::MouseEvent down(platform::MouseEvent::MOUSE_DOWN, {0, 0}, {0, 0});
    tile->dispatchEvent(down);
    platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
    tile->dispatchEvent(click);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(screens.empty());
    EXPECT_FALSE(tile->pressed());
}

} // namespace
