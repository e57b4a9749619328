/*
 * Checks the sheet object that holds a bitmap and the frames parsed from its atlas. One group of
 * tests follows the bitmap through new sources, disposal and sharing, mostly by watching whether
 * the texture still exists. The other follows the atlas through parsing, clearing, errors and
 * cloning. Neither needs a turn, as a sheet changes within the call.
 */
#include "../SheetTestSupport.h"

#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace kivora::mobile;
using kivora::mobile::test::SheetFixture;

namespace {

const char* ATLAS = R"(<TextureAtlas>
    <SubTexture name="a" x="0" y="0" width="10" height="10"/>
    <SubTexture name="b" x="10" y="0" width="10" height="10"/>
</TextureAtlas>)";

class SpriteSheetDataTest : public SheetFixture {
protected:
    // Returns the counter's position in the list, not a number of events; read it as *counters[i].
    // The listener shares the integer with the list, so it stays valid when the list grows.
    int count(platform::EventDispatcher& d, const std::string& type) {
        auto n = std::make_shared<int>(0);
        d.addEventListener(type, [n](platform::Event&) { ++*n; }).release();
        counters.push_back(n);
        return int(counters.size() - 1);
    }
    std::vector<std::shared_ptr<int>> counters;
};

TEST_F(SpriteSheetDataTest, NewSourceLetsTheReplacedBitmapGo) {
    SpriteSheetData sheet(EmbeddedAsset::atPath("sheet.png"));
    int changes = count(sheet, SpriteSheetData::SOURCE_CHANGE);
    // A weak pointer watches the texture without holding it. A shared one would keep it alive and
    // make the expiry checks below fail.
    std::weak_ptr<platform::Texture> first = sheet.bitmapData();
    ASSERT_FALSE(first.expired());
    // Width tells the two pictures apart: 64 for sheet.png and 32 for other.png.
    EXPECT_EQ(sheet.bitmapData()->width(), 64);

    sheet.setSource(EmbeddedAsset::atPath("other.png"));
    EXPECT_TRUE(first.expired()) << "the replaced bitmap must not leak";
    EXPECT_EQ(sheet.bitmapData()->width(), 32);
    sheet.setSource(EmbeddedAsset::atPath("other.png")); // the value held: nothing
    EXPECT_EQ(*counters[changes], 1);

    std::weak_ptr<platform::Texture> second = sheet.bitmapData();
    // An empty source is a change too: it drops the bitmap and sends the second notice.
    sheet.setSource({});
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(*counters[changes], 2);
}

TEST_F(SpriteSheetDataTest, ReplacedBitmapSharedElsewhereStaysForItsOtherHolder) {
    SpriteSheetData a(EmbeddedAsset::atPath("sheet.png"));
    SpriteSheetData b(EmbeddedAsset::atPath("sheet.png"));
    EXPECT_EQ(a.bitmapData(), b.bitmapData()); // one cached texture
    // This gives up only the first sheet's hold on the shared texture; the second sheet still has
    // its own.
    a.setSource(EmbeddedAsset::atPath("other.png"));
    ASSERT_TRUE(b.bitmapData());
    EXPECT_EQ(b.bitmapData()->width(), 64);
}

TEST_F(SpriteSheetDataTest, DisposeFreesOnceAlsoAfterANewSource) {
    SpriteSheetData sheet(EmbeddedAsset::atPath("sheet.png"));
    std::weak_ptr<platform::Texture> first = sheet.bitmapData();
    sheet.dispose();
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(sheet.bitmapData());
    sheet.setSource(EmbeddedAsset::atPath("other.png"));
    // The object remembers that it was disposed, even across a new source, so this call leaves the
    // new bitmap alone.
    sheet.dispose();
    EXPECT_TRUE(sheet.bitmapData()) << "only the first dispose frees";
}

TEST_F(SpriteSheetDataTest, MissingPictureLeavesNoBitmapAndALogLine) {
    // Has to come before the sheet, because the picture is loaded in the constructor.
    platform::test::LogCapture log;
    SpriteSheetData sheet(EmbeddedAsset::atPath("nothing.png"));
    EXPECT_FALSE(sheet.bitmapData());
    EXPECT_GT(log.problemCount(), 0u);
}

TEST_F(SpriteSheetDataTest, AtlasTextIsParsedEachTimeTheSameDocumentOnce) {
    SpriteSheetData sheet;
    int changes = count(sheet, SpriteSheetData::ATLAS_CHANGE);
    sheet.setAtlas(std::string(ATLAS));
    // Text is parsed again even when it is equal, so it counts as a change. A document is compared
    // with the one held, and passing the same one back does nothing.
    sheet.setAtlas(std::string(ATLAS));
    EXPECT_EQ(*counters[changes], 2);
    AtlasXml doc = sheet.atlas();
    sheet.setAtlas(doc);
    EXPECT_EQ(*counters[changes], 2);
    EXPECT_EQ(sheet.totalFrames(), 2u);
    // Lookup by name and by index give the same object. An index past the end or an unknown name
    // gives null.
    EXPECT_EQ(sheet.frameByName("b"), sheet.frameAt(1));
    EXPECT_FALSE(sheet.frameAt(2));
    EXPECT_FALSE(sheet.frameByName("zzz"));

    sheet.clearAtlas();
    EXPECT_EQ(sheet.totalFrames(), 0u);
    EXPECT_EQ(*counters[changes], 3);
}

TEST_F(SpriteSheetDataTest, AtlasFromAFileAndBrokenXml) {
    test::writeFile(dir / "atlas.xml", ATLAS);
    SpriteSheetData sheet(EmbeddedAsset::atPath("sheet.png"), EmbeddedAsset::atPath("atlas.xml"));
    EXPECT_EQ(sheet.totalFrames(), 2u);

    platform::test::LogCapture log;
    // The tag is left open, so parsing fails. The two frames from the file are dropped rather than
    // kept beside an atlas that could not be read.
    sheet.setAtlas(std::string("<TextureAtlas><SubTexture name=\"a\""));
    EXPECT_EQ(sheet.totalFrames(), 0u);
    EXPECT_FALSE(sheet.atlas());
    EXPECT_TRUE(log.contains("broken atlas"));
}

TEST_F(SpriteSheetDataTest, NamesForgottenWhileOffAndRebuiltAtTheNextParse) {
    SpriteSheetData sheet;
    sheet.setAtlas(std::string(ATLAS));
    // Turning names off forgets the index at once. Turning them on again does not bring it back,
    // because it is filled only while an atlas is parsed.
    sheet.setRememberNames(false);
    EXPECT_FALSE(sheet.frameByName("a"));
    sheet.setRememberNames(true);
    EXPECT_FALSE(sheet.frameByName("a"));
    sheet.setAtlas(std::string(ATLAS));
    EXPECT_TRUE(sheet.frameByName("a"));
}

TEST_F(SpriteSheetDataTest, FramesStayValidForTheirHoldersAfterAReparse) {
    SpriteSheetData sheet;
    sheet.setAtlas(std::string(ATLAS));
    // Frames are shared pointers: the new parse replaces the sheet's list, but this holder keeps
    // the old frame with its values unchanged.
    SheetFramePtr held = sheet.frameByName("b");
    sheet.setAtlas(std::string(R"(<a><SubTexture name="z" x="1" y="2" width="3" height="4"/></a>)"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->texture, (IntRect{10, 0, 10, 10}));
    EXPECT_NE(sheet.frameAt(0), held);
}

TEST_F(SpriteSheetDataTest, CloneHasItsOwnFramesAndHold) {
    SpriteSheetData sheet(EmbeddedAsset::atPath("sheet.png"), {}, false);
    sheet.setAtlas(std::string(ATLAS));
    auto copy = sheet.clone();
    EXPECT_EQ(copy->source(), sheet.source());
    EXPECT_EQ(copy->atlas(), sheet.atlas());
    EXPECT_FALSE(copy->disposableData());
    ASSERT_EQ(copy->totalFrames(), 2u);
    // The atlas document is shared, but the frames are separate objects with equal rectangles.
    EXPECT_NE(copy->frameAt(0), sheet.frameAt(0));
    EXPECT_EQ(copy->frameAt(0)->texture, sheet.frameAt(0)->texture);
    copy->dispose();
    EXPECT_TRUE(sheet.bitmapData()) << "the clone frees only its own hold";
}

} // namespace
