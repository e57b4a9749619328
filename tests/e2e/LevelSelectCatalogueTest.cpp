// The level select over the real catalogue in the whole application: each mode's strip ends with its
// coming-soon tile, while the catalogue keeps answering only its own records.

#include "Lumenfind.h"

#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "platform/ui/List.h"
#include "platform/ui/ViewNavigator.h"
#include "support/HeadlessGameTest.h"

#include <gtest/gtest.h>

#include <map>

using namespace kivora::lumenfind;

namespace {

class LevelSelectCatalogueTest : public test::HeadlessGameTest {
protected:
    // The cast gives null when the event did not leave a level select on top, so callers check the
    // result before using it.
    std::shared_ptr<LevelSelectView> visit(int mode) {
        ViewData select;
        select.mode = mode;
        send(ViewEvent::LEVEL_SELECT_VIEW, select);
        return std::dynamic_pointer_cast<LevelSelectView>(game->navigator()->activeView());
    }
};

TEST_F(LevelSelectCatalogueTest, EveryVisitEndsTheStripWithTheModesComingSoonTileOutsideTheCatalogue) {
    launch();
    const auto& levels = game->levelList;
    // The strip holds one tile more than this sum: with 30 story and 2 promotional levels, full is
    // 32, the strip has 33 tiles and the coming-soon one sits at index 32.
    const int full = levels->levelsPerMode() + levels->promoLevelsPerMode();
    ASSERT_GT(full, 0);
    std::map<int, std::shared_ptr<ILevelData>> comingSoon;
    // Modes 0 and 1 come round a second time after another mode was shown, so a tile appended
    // again on a return visit would break the size check.
    for (int mode : {0, 1, 0, 2, 1}) {
        auto view = visit(mode);
        ASSERT_TRUE(view && view->dataProvider()) << mode;
        const auto& strip = *view->dataProvider();
        ASSERT_EQ(strip.size(), std::size_t(full + 1)) << mode;
        EXPECT_EQ(view->dataGroup()->renderers().size(), strip.size()) << mode;
        const auto& last = strip.back();
        EXPECT_TRUE(last->fakeButtonForComingSoon()) << mode;
        EXPECT_EQ(last->mode(), mode);
        // One coming-soon record per mode for the whole run.
        auto kept = comingSoon.emplace(mode, last).first;
        // emplace leaves an existing entry alone, so a second visit to a mode is compared with the
        // record of its first visit; a first visit only stores it.
        EXPECT_EQ(kept->second, last) << mode;

        // All three modes are checked after each visit, not just the one shown, and the id after
        // the last must answer null.
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(levels->getArrayOfLevelsByMode(m)->size(), std::size_t(full)) << m;
            auto lastLevel = levels->getLevelData(full, m);
            ASSERT_TRUE(lastLevel) << m;
            EXPECT_EQ(lastLevel->id(), full);
            EXPECT_FALSE(lastLevel->fakeButtonForComingSoon()) << m;
            EXPECT_EQ(levels->getLevelData(full + 1, m), nullptr) << m;
        }
    }
}

} // namespace
