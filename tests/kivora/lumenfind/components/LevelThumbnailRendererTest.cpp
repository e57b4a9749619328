/*
 * Checks the level tiles in their blue and steampunk looks. A table of level records with the
 * expected blue appearance drives the tests, and the steampunk and tap tests pick rows from the
 * same table by index. Each tile gets its record, joins a strip on the stage and is laid out by
 * one turn. Pointer input then goes through the stage, and the sounds, screens and popups it
 * causes are compared.
 */
#include "kivora/lumenfind/views/LevelSelectFixture.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/LevelThumbnailRendererBlue.h"
#include "kivora/lumenfind/components/LevelThumbnailRendererSteampunk.h"
#include "kivora/lumenfind/popups/ComingSoonPopup.h"
#include "kivora/lumenfind/popups/PrevLevelPopup.h"
#include "platform/display/Bitmap.h"
#include "platform/ui/Group.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

// One row: the fields of the level record first, then what the blue tile must make of them.
struct TileCase {
    const char* what;
    int id;
    // 0 is image, 1 is word and 2 is letter mode. Another number, such as 5, has no lock of its
    // own and is treated as locked.
    int mode;
    bool promo;
    // Only the lock of the row's own mode counts: the first row has image and letter locked but is
    // played in word mode, so its tile is open.
    bool lockedImage, lockedWord, lockedLetter;
    int stars;
    // Takes precedence over the rest of the record: the last row is unlocked and has 3 stars, yet
    // shows no caption, cup or stars.
    bool comingSoon;
    // What the blue tile shows and plays.
    const char* caption; // "" for none
    // The preview named after the level id when open, otherwise one of the two fixed pictures for
    // locked and coming soon.
    const char* picture;
    // Set for open tiles in letter mode only.
    bool cup;
    // Three pictures filled from the left on an open tile, so 2 stars give full, full, empty. A
    // locked or coming-soon tile has none.
    std::vector<std::string> starPictures;
    // Sound id, "=" and the sound played. The id ends in the level id, so each level's tile has a
    // sound id of its own.
    const char* pressSound; // "" for none
};

// Later tests refer to rows by position: 0 is open, 1 is locked and 6 is coming soon. A new row
// belongs at the end, or those indices must change too.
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

// Stars and the coming-soon mark are not constructor arguments, so they are set afterwards. The
// return type is the interface pointer, which is the type that place() wraps.
std::shared_ptr<ILevelData> record(const TileCase& c) {
    auto data = std::make_shared<LevelData>(c.id, c.mode, std::to_string(c.id), "", "", 100, std::nullopt,
                                            c.lockedImage, c.lockedWord, c.lockedLetter, c.promo);
    data->setStarsEarnedHighest(c.stars);
    data->setFakeButtonForComingSoon(c.comingSoon);
    return data;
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
        auto tile = std::make_shared<T>();
        // std::any remembers the exact type it was given, here std::shared_ptr<ILevelData>. A
        // std::shared_ptr<LevelData> would not match a cast to that type.
        tile->setData(std::any(data));
        // Away from the origin, so local and global points differ and a mix-up of the two would
        // show.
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
        // Tests the first character, so "" means that no caption label may exist at all.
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

        stage->pointerDown(tile->localToGlobal({80, 150}));
        EXPECT_TRUE(tile->pressed());
        EXPECT_EQ(tile->plateColor(), LevelThumbnailRendererBlue::COLOR_HOVER_DOWN);
        // Stays empty for the coming-soon row: that tile still looks pressed but makes no sound.
        std::vector<std::string> expected;
        if (*c.pressSound) expected.push_back(c.pressSound);
        EXPECT_EQ(sounds, expected);
        // Leaving before the release ends the pressed look and keeps this from becoming a tap,
        // which would start a level or open a popup.
        stage->pointerMove({1000, 590});
        EXPECT_FALSE(tile->pressed()) << "the pointer left the tile";
        EXPECT_EQ(tile->plateColor(), LevelThumbnailRendererBlue::COLOR_HOVER_UP);
        stage->pointerUp({1000, 590});
        // The next row's tile goes to the same position, so this one has to leave first.
        strip->removeChild(tile);
        turn();
    }
}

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
        // The orb has the lock picture in all three rows, the open one included. What differs is
        // the picture, whose source is empty for the locked row.
        EXPECT_EQ(tile->orb()->source(), "skin_assets:LOCKED");
        EXPECT_EQ(tile->picture()->source(), c.picture);
        EXPECT_EQ(tile->outerOrb()->source(), "skin_assets:THUMB_ORB_OUTER");
        stage->pointerDown(tile->localToGlobal({115, 150}));
        EXPECT_EQ(tile->outerOrb()->source(), "skin_assets:THUMB_ORB_OUTER_DOWN");
        // Released inside the tile, so unlike in the blue test this completes a tap.
        stage->pointerUp(tile->localToGlobal({115, 150}));
        EXPECT_EQ(tile->outerOrb()->source(), "skin_assets:THUMB_ORB_OUTER");
        // The tap opens a popup for the locked and coming-soon rows, which must go before the next
        // row. The open row starts a level instead, so the list can be empty and back() must not
        // be called on it.
        popups().removePopup(popups().popups().empty() ? nullptr : popups().popups().back());
        strip->removeChild(tile);
        turn();
    }
}

TEST_F(LevelThumbnailRendererTest, TapOnAnOpenTileStartsItsLevel) {
    auto data = record(TILE_CASES[0]);
    auto tile = place<LevelThumbnailRendererBlue>(data);
    tap(*tile);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].type(), ViewEvent::GAME_VIEW);
    ASSERT_TRUE(screens[0].viewData);
    // The view receives the tile's own record, not a copy: comparing shared pointers compares the
    // objects they point to.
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
        // This is a copy of the list, so open[0] remains usable after removePopup has changed the
        // original.
        auto open = popups().popups();
        // Stops the test here if the count is wrong, because the lines below index the first
        // element.
        ASSERT_EQ(open.size(), 1u);
        if (c.comingSoon)
            EXPECT_TRUE(std::dynamic_pointer_cast<ComingSoonPopup>(open[0]));
        else
            EXPECT_TRUE(std::dynamic_pointer_cast<PrevLevelPopup>(open[0]));
        // The popup hangs on the strip and not on the tile that was tapped.
        EXPECT_EQ(popups().parentOf(open[0].get()), strip);
        popups().removePopup(open[0]);
        strip->removeChild(tile);
        turn();
    }
}

TEST_F(LevelThumbnailRendererTest, ALeftTileStopsAnsweringTaps) {
    auto tile = place<LevelThumbnailRendererBlue>(record(TILE_CASES[0]));
    strip->removeChild(tile);
    turn();
    platform::MouseEvent down(platform::MouseEvent::MOUSE_DOWN, {0, 0}, {0, 0});
    // Sent straight to the tile, since the stage no longer reaches it. Silence therefore means
    // that the tile dropped its own listeners, not merely that the pointer missed it.
    tile->dispatchEvent(down);
    platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
    tile->dispatchEvent(click);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(screens.empty());
    EXPECT_FALSE(tile->pressed());
}

} // namespace
