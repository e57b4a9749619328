/*
 * Checks a view that shows one named frame of a sheet: where it draws, how it measures and when it
 * frees its sheet. The frame name and the sheet take effect in the layout pass of a turn, whereas
 * swapping one sheet for another frees the old one at once. Drawing is checked both on the view
 * and in the renderer's record, which also covers the step from view to stage coordinates.
 */
#include "../SheetTestSupport.h"

#include "kivora/mobile/components/spriteSheet/SpriteSheet.h"
#include "platform/render/RecordingRenderer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace kivora::mobile;
using kivora::mobile::test::SheetFixture;
using platform::Rect;

namespace {

class SpriteSheetTest : public SheetFixture {
protected:
    // Takes only the SubTexture entries and adds the root element. Sheets are disposable unless
    // the caller says otherwise.
    std::shared_ptr<SpriteSheetData> sheetWith(const std::string& subTextures, bool disposable = true) {
        auto sheet = std::make_shared<SpriteSheetData>(EmbeddedAsset::atPath("sheet.png"), EmbeddedAsset{},
                                                       disposable);
        sheet->setAtlas("<TextureAtlas>" + subTextures + "</TextureAtlas>");
        return sheet;
    }
    // The turn comes last, so the view returned has already looked up its frame and been measured.
    std::shared_ptr<SpriteSheet> show(std::shared_ptr<SpriteSheetData> sheet, const std::string& frame) {
        auto view = std::make_shared<SpriteSheet>();
        view->setData(std::move(sheet));
        view->setFrame(frame);
        stage->addChild(view);
        turn();
        return view;
    }
};

TEST_F(SpriteSheetTest, DrawingGeometryWithTrimOffsetsAndScale) {
    // The picture lands at minus frameX and minus frameY, and the scale multiplies offset and size
    // alike. In the last case 5 * 2 = 10, 3 * 2 = 6, 30 * 2 = 60 and 40 * 2 = 80. The measured
    // size is the untrimmed frame times the scale, so 40 by 50 becomes 80 by 100.
    struct Case {
        const char* subTexture;
        float scale;
        Rect dst;
        float measuredW, measuredH;
    } cases[] = {
        // No trim attributes: offset (0, 0), untrimmed size = trimmed size, drawn at the origin.
        {R"(<SubTexture name="f" x="10" y="20" width="30" height="40"/>)", 1, {0, 0, 30, 40}, 30, 40},
        // frameX -5, frameY -3: the picture lands 5 right and 3 down of the origin.
        {R"(<SubTexture name="f" x="10" y="20" width="30" height="40" frameX="-5" frameY="-3" frameWidth="40" frameHeight="50"/>)",
         1,
         {5, 3, 30, 40},
         40,
         50},
        {R"(<SubTexture name="f" x="10" y="20" width="30" height="40" frameX="-5" frameY="-3" frameWidth="40" frameHeight="50"/>)",
         2,
         {10, 6, 60, 80},
         80,
         100},
    };
    for (const auto& c : cases) {
        auto view = std::make_shared<SpriteSheet>();
        view->setData(sheetWith(c.subTexture));
        view->setFrame("f");
        view->setScale(c.scale);
        view->setPosition(100, 50);
        stage->addChild(view);
        turn();
        SCOPED_TRACE(c.subTexture);
        // The source stays in sheet pixels; neither the scale nor the trim offset touches it.
        EXPECT_EQ(view->drawnSource(), (Rect{10, 20, 30, 40}));
        EXPECT_EQ(view->drawnRect(), c.dst);
        EXPECT_EQ(view->measuredWidth(), c.measuredW);
        EXPECT_EQ(view->measuredHeight(), c.measuredH);
        // The layout does not scale it again: the display object itself stays unscaled.
        EXPECT_EQ(static_cast<platform::DisplayObject&>(*view).scaleX(), 1);
        EXPECT_EQ(view->width(), c.measuredW);

        platform::RecordingRenderer renderer;
        stage->render(renderer);
        auto draws = renderer.outputTextureDraws();
        ASSERT_EQ(draws.size(), 1u);
        // Adds the view's own position: in the last case the picture starts at (100 + 10, 50 + 6).
        EXPECT_EQ(draws[0].outputRect, (Rect{100 + c.dst.x, 50 + c.dst.y, c.dst.width, c.dst.height}));
        EXPECT_EQ(draws[0].src, (Rect{10, 20, 30, 40}));
        EXPECT_TRUE(draws[0].smoothing);
        // Clears the stage, so that the next case again finds exactly one draw.
        stage->removeChild(view);
        turn();
    }
}

TEST_F(SpriteSheetTest, MissingFrameIsLoggedByTheLayoutPassAndTheRestIsLaidOut) {
    platform::test::LogCapture log;
    auto sheet = sheetWith(R"(<SubTexture name="f" x="0" y="0" width="8" height="8"/>)", false);
    auto bad = std::make_shared<SpriteSheet>();
    bad->setData(sheet);
    bad->setFrame("nope");
    auto good = std::make_shared<SpriteSheet>();
    good->setData(sheet);
    good->setFrame("f");
    // The failing view goes on the stage first, and the one after it must still be laid out in the
    // same turn.
    stage->addChild(bad);
    stage->addChild(good);
    turn();
    EXPECT_TRUE(log.contains("SpriteSheet frame \"nope\" wasn't found."));
    EXPECT_FALSE(bad->frameData());
    EXPECT_FALSE(bad->hasDrawing());
    EXPECT_EQ(good->measuredWidth(), 8);
    EXPECT_TRUE(good->hasDrawing());
    // The layout keeps working afterwards.
    bad->setFrame("f");
    // The failed lookup is not final: a valid name is looked up again in the next turn.
    turn();
    EXPECT_TRUE(bad->hasDrawing());
}

TEST_F(SpriteSheetTest, NoFrameNameOrNoSheetDrawsNothing) {
    auto view = show(sheetWith(R"(<SubTexture name="f" x="0" y="0" width="8" height="8"/>)"), "");
    EXPECT_FALSE(view->hasDrawing());
    EXPECT_EQ(view->measuredWidth(), 0);
    view->setFrame("f");
    turn();
    EXPECT_TRUE(view->hasDrawing());
    // Going back to an empty name removes the drawing instead of leaving the last frame on show.
    view->setFrame("");
    turn();
    EXPECT_FALSE(view->hasDrawing());
}

TEST_F(SpriteSheetTest, RemovalFreesOnlyADisposableSheet) {
    struct Case {
        bool disposable;
        bool disposeOnRemove;
        // Freeing needs the sheet's permission and the view's wish together; either one alone
        // leaves the bitmap.
        bool freed;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        auto sheet = sheetWith(R"(<SubTexture name="f" x="0" y="0" width="8" height="8"/>)", c.disposable);
        auto view = std::make_shared<SpriteSheet>();
        view->setDisposeOnRemove(c.disposeOnRemove);
        view->setData(sheet);
        view->setFrame("f");
        stage->addChild(view);
        turn();
        stage->removeChild(view);
        turn();
        EXPECT_EQ(sheet->bitmapData() == nullptr, c.freed)
            << "disposable " << c.disposable << " disposeOnRemove " << c.disposeOnRemove;
    }
}

TEST_F(SpriteSheetTest, TakingAnotherSheetFreesTheDisposableOneHeld) {
    auto first = sheetWith(R"(<SubTexture name="f" x="0" y="0" width="8" height="8"/>)");
    auto shared = sheetWith(R"(<SubTexture name="f" x="0" y="0" width="8" height="8"/>)", false);
    auto view = show(first, "f");
    int changes = 0;
    view->addEventListener(BaseSpriteSheet::DATA_CHANGE, [&](platform::Event&) { ++changes; }).release();
    // The old sheet is freed inside this call, before any turn and without disposeOnRemove having
    // been set.
    view->setData(shared);
    EXPECT_FALSE(first->bitmapData());
    // The shared sheet is not disposable, so it keeps its bitmap when it is replaced. A sheet that
    // was freed earlier can be set again.
    view->setData(first);
    EXPECT_TRUE(shared->bitmapData());
    // The view already holds this sheet, so nothing changes and the count stays at 2.
    view->setData(first);
    EXPECT_EQ(changes, 2);
}

TEST_F(SpriteSheetTest, AViewShowingAFreedSheetDrawsNothingAndKeepsNoPictureAlive) {
    auto sheet = sheetWith(R"(<SubTexture name="f" x="0" y="0" width="8" height="8"/>)");
    auto view = show(sheet, "f");
    // Watched weakly, so the test does not keep the picture alive itself.
    std::weak_ptr<platform::Texture> bitmap = sheet->bitmapData();
    sheet->dispose();
    // The sheet is disposed directly, not through the view. Expiry shows that the view, which has
    // already drawn the picture, holds no reference of its own to it.
    EXPECT_TRUE(bitmap.expired());
    platform::RecordingRenderer renderer;
    // Renders without a turn in between, so the view has had no layout pass in which to drop its
    // drawing. It still must not draw the freed texture.
    stage->render(renderer);
    EXPECT_TRUE(renderer.outputTextureDraws().empty());
}

} // namespace
