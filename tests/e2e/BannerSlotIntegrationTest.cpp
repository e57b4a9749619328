// The banner slots of the level-select and level-complete frames, reached as the player reaches
// those screens: each frame makes its slot and asks for a banner from the two networks in turn; in
// this edition the slot stays hidden and empty.

#include "kivora/lumenfind/ads/AdContainer.h"
#include "kivora/lumenfind/events/ScoreRecord.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/views/skins/LevelSelectViewSkin.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewNavigator.h"

#include "support/HeadlessGameTest.h"

#include <optional>
#include <string>
#include <vector>

using namespace kivora::lumenfind;

namespace {

class BannerSlotTest : public test::HeadlessGameTest {
protected:
    static std::shared_ptr<AdContainer> slotIn(const std::shared_ptr<platform::DisplayObject>& root) {
        if (auto slot = std::dynamic_pointer_cast<AdContainer>(root)) return slot;
        if (auto c = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root))
            for (const auto& child : c->children())
                if (auto slot = slotIn(child)) return slot;
        return nullptr;
    }
    void complete() {
        startLevel();
        ViewData result;
        ScoreRecord score;
        score.score = 4000;
        score.starsEarned = 1;
        result.scoreRecord = score;
        send(ViewEvent::LEVEL_COMPLETE_VIEW, result);
    }
    void levelSelect(int mode) {
        ViewData select;
        select.mode = mode;
        send(ViewEvent::LEVEL_SELECT_VIEW, select);
    }
};

TEST_F(BannerSlotTest, EachFrameMakesItsSlotAndTheFramesTakeTurnsBetweenTheNetworks) {
    launch();
    std::vector<std::string> shown;
    std::vector<bool> asked;
    const auto visit = [&](const char* screen, const std::function<void()>& go) {
        SCOPED_TRACE(screen);
        const unsigned before = LevelSelectViewSkin::adsCounter();
        go();
        ASSERT_EQ(game->navigator()->activeViewClass(), screen);
        auto frame = game->navigator()->activeView()->skin();
        ASSERT_TRUE(frame);
        auto slot = slotIn(frame);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->name(), "ads_container");
        EXPECT_TRUE(slot->isOnStage());
        EXPECT_FALSE(slot->visible());
        EXPECT_EQ(slot->alpha(), 0);
        EXPECT_EQ(slot->numChildren(), 0);
        // One count per frame made; an even count asks the maker's network, an odd one the banner network.
        const unsigned count = LevelSelectViewSkin::adsCounter();
        EXPECT_EQ(count, before + 1);
        ASSERT_TRUE(slot->requestedNetwork());
        EXPECT_EQ(*slot->requestedNetwork(), count % 2 == 0);
        asked.push_back(*slot->requestedNetwork());
    };
    visit("LevelSelectView", [&] { levelSelect(0); });
    visit("LevelCompleteView", [&] { complete(); });
    visit("LevelSelectView", [&] { levelSelect(1); });
    visit("LevelCompleteView", [&] { complete(); });
    ASSERT_EQ(asked.size(), 4u);
    for (std::size_t i = 1; i < asked.size(); ++i)
        EXPECT_NE(asked[i], asked[i - 1]) << i;
}

} // namespace
