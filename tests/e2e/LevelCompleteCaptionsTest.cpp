// The level-complete screen of the whole game, drawn over the generated assets of this build's theme:
// each of its three numbers is named by its caption picture beside it.

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/LevelCompleteScoreDisplayer.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/views/LevelCompleteView.h"
#include "platform/display/Bitmap.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/ui/ViewNavigator.h"
#include "support/RenderedGameTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kivora::lumenfind;

namespace {

class LevelCompleteCaptionsTest : public test::RenderedGameTest {
protected:
    // A three-star win whose numbers differ in width, shown once the blue entrance has finished.
    std::shared_ptr<LevelCompleteView> win() {
        launch();
        startLevel();
        if (!level() || !level()->active()) return nullptr;
        ScoreRecord score;
        score.levelBonus = 400;
        score.timeBonus = 876;
        score.score = 13876;
        score.starsEarned = 3;
        score.randomPowerupName = PowerupInfo::FREEZE_NAME;
        ViewData data;
        data.scoreRecord = score;
        send(ViewEvent::LEVEL_COMPLETE_VIEW, data);
        turns(200);
        return std::dynamic_pointer_cast<LevelCompleteView>(game->navigator()->activeView());
    }
    static bool steampunk() { return SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK; }
    // The labels that show the three numbers in this theme.
    static std::array<std::shared_ptr<LMFLabel>, 3> numbers(const LevelCompleteView& view) {
        if (steampunk()) return {view.stLevelBonusField(), view.stTimeBonusField(), view.stScoreField()};
        const auto& panel = view.scoreDisplayer();
        return {panel->levelBonusLabel(), panel->timeBonusLabel(), panel->scoreLabel()};
    }
    // Drawn: on the stage, and neither it nor anything above it hidden or transparent.
    static bool drawn(const platform::DisplayObject& o) {
        if (!o.isOnStage()) return false;
        for (const platform::DisplayObject* p = &o; p; p = p->parent().get())
            if (!p->visible() || p->alpha() < 0.99f) return false;
        return true;
    }
    // The gap between two boxes (0 when they touch or cross).
    static float gap(const platform::Rect& a, const platform::Rect& b) {
        const float dx = std::max({0.0f, b.x - a.right(), a.x - b.right()});
        const float dy = std::max({0.0f, b.y - a.bottom(), a.y - b.bottom()});
        return std::hypot(dx, dy);
    }
};

TEST_F(LevelCompleteCaptionsTest, EachNumberHasItsCaptionBesideIt) {
    auto view = win();
    ASSERT_TRUE(view);
    const auto labels = numbers(*view);
    const char* texts[] = {"400", "876", "13876"};
    const char* keys[] = {"LEVEL_BONUS_CAPTION", "TIME_BONUS_CAPTION", "SCORE_CAPTION"};
    const std::string themeFolder = "skins/" + SkinAssets::currentSkin() + "/";
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(keys[i]);
        const auto& caption = view->captions()[i];
        const auto& number = labels[i];
        ASSERT_TRUE(caption && number);
        EXPECT_EQ(number->text(), texts[i]);
        EXPECT_EQ(caption->source(), std::string("skin_assets:") + keys[i]);
        // The theme's own picture, generated and loaded.
        auto file = platform::ResourceBundles::getFilePath("skin_assets", keys[i]);
        ASSERT_TRUE(file);
        EXPECT_NE(file->generic_string().find(themeFolder), std::string::npos) << file->generic_string();
        EXPECT_TRUE(caption->loaded());
        EXPECT_TRUE(drawn(*caption));
        EXPECT_TRUE(drawn(*number));

        const auto c = caption->getBounds(nullptr), n = number->getBounds(nullptr);
        EXPECT_GT(c.width, 100);
        EXPECT_GT(c.height, 30);
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        EXPECT_LE(c.right(), 1024);
        EXPECT_LE(c.bottom(), 600);
        EXPECT_TRUE(c.intersected(n).isEmpty()) << "the caption covers its number";
        if (steampunk()) {
            // Above its number, centred over it.
            EXPECT_LE(c.bottom(), n.y + 1);
            EXPECT_NEAR(c.x + c.width / 2, n.x + n.width / 2, 2);
        } else {
            // Left of its number, on the same line.
            EXPECT_LE(c.right(), n.x + 1);
            EXPECT_NEAR(c.y + c.height / 2, n.y + n.height / 2, 2);
        }
        EXPECT_LT(gap(c, n), 150) << "the caption stands apart from its number";
        // In line with its own number alone: on its row (blue) or in its column (steampunk).
        for (std::size_t j = 0; j < 3; ++j) {
            const auto other = labels[j]->getBounds(nullptr);
            const bool inLine = steampunk()
                                    ? c.x + c.width / 2 > other.x && c.x + c.width / 2 < other.right()
                                    : c.y + c.height / 2 > other.y && c.y + c.height / 2 < other.bottom();
            EXPECT_EQ(inLine, i == j) << texts[j];
        }
    }
}

} // namespace
