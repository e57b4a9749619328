/*
 * Checks the star counter as the player reads it: the earned/162 text, the serif and sideways
 * stretch of the steampunk skin, and the centring of its content in a wider row. A counter is
 * built for a named skin and put on the fixture's stage. The tests then change the shared fake
 * game data or the counter's width and read the outcome back from its label and star.
 */
#include "LabelTestSupport.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/RegularStarsDisplayer.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/FontLibrary.h"
#include "platform/display/Label.h"
#include "platform/inject/BeanContext.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class RegularStarsDisplayerTest : public LabelFixture {
protected:
    // The theme is pasted unescaped into a small JSON bundle, so "blue" gives {"skin": "blue"} and
    // a quote in the name would break it. The bundle and the three instances must be in place
    // before setUp, where the counter meets the context.
    std::shared_ptr<RegularStarsDisplayer> make(const char* theme) {
        writeBundle("assets", std::string(R"({"skin": ")") + theme + "\"}");
        context.registerInstance<IGameData>(gameData);
        context.registerInstance<ILevelList>(levels);
        context.registerInstance<IScaler>(std::make_shared<FakeScaler>());
        auto counter = std::make_shared<RegularStarsDisplayer>();
        stage->addChild(counter);
        context.setUp(counter);
        turn();
        return counter;
    }
    std::shared_ptr<FakeGameData> gameData = std::make_shared<FakeGameData>();
    std::shared_ptr<FakeLevelList> levels = std::make_shared<FakeLevelList>();
    platform::BeanContext context;
};

TEST_F(RegularStarsDisplayerTest, ShowsTheTotalOfAllLevelsAndModes) {
    FakeLevelList list;
    EXPECT_EQ(RegularStarsDisplayer::getStarsDisplayed(0, list), "0/162");
    EXPECT_EQ(RegularStarsDisplayer::getStarsDisplayed(7, list), "7/162");

    auto counter = make("blue");
    EXPECT_EQ(counter->label()->text(), "0/162");
    // No turn() follows, so the label has to take the new total as soon as the game data changes.
    gameData->setStarsEarned(7);
    EXPECT_EQ(counter->label()->text(), "7/162");
    EXPECT_EQ(counter->getChildIndex(counter->star().get()), 0);
    EXPECT_EQ(counter->getChildIndex(counter->label().get()), 1);
}

TEST_F(RegularStarsDisplayerTest, SteampunkSetsTheCountInSerifStretchedSideways) {
    auto blue = make("blue");
    EXPECT_EQ(blue->label()->textDisplay()->format().fontFamily, LMFLabel::DEFAULT_FONT_FAMILY);
    // The blue counter leaves the stage but lives on in this pointer, because its width is
    // compared at the end.
    stage->removeChild(blue);
    auto steam = make("steampunk");
    EXPECT_EQ(steam->currentState(), "steampunk");
    EXPECT_EQ(steam->label()->textDisplay()->format().fontFamily, platform::FontLibrary::SERIF_BOLD);
    EXPECT_FLOAT_EQ(steam->label()->scaleX(), 1.9f);
    EXPECT_GT(steam->width(), blue->width());
}

TEST_F(RegularStarsDisplayerTest, CentredInAWiderRow) {
    auto counter = make("blue");
    const float content = counter->contentWidth();
    // The 100 spare units are split evenly, which puts the star, the first child, at x = 50.
    counter->setWidth(content + 100);
    turn();
    EXPECT_EQ(counter->star()->x(), 50);
}

} // namespace
