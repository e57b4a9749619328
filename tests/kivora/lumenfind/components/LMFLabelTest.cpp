/*
 * Checks what LMFLabel passes on to its text display: rounded numbers, default and overridden
 * styles, and filters. Style and text changes are collected and applied on the next turn, so tests
 * call turn() before they compare formats or widths. Filters depend on the scaler's ratio, the
 * font size and the skin, which is why the filter test writes the skin first.
 */
#include "LabelTestSupport.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/WordLabel.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "platform/display/Label.h"
#include "platform/inject/BeanContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kivora::lumenfind;
using kivora::lumenfind::test::FakeScaler;
using kivora::lumenfind::test::LabelFixture;

namespace {

class LMFLabelTest : public LabelFixture {
protected:
    void setStaticTheme() { writeBundle("assets", R"({"skin": "blue"})"); }
};

// Halves go towards positive infinity, so 12.5 gives 13 but -10.5 gives -10. A result of minus
// zero loses its sign (-0.4 gives "0"), and large values are written out without an exponent.
TEST(LMFLabelValue, RoundsHalvesUpwards) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{12.5, "13"},    {0, "0"},
                 {-10.5, "-10"},  {2.5, "3"},
                 {-2.5, "-2"},    {-0.4, "0"},
                 {7.49, "7"},     {1e15, "1000000000000000"},
                 {-3.5001, "-4"}, {std::numeric_limits<double>::quiet_NaN(), "NaN"}};
    for (const auto& c : cases)
        EXPECT_EQ(LMFLabel::formatValue(c.value), c.text) << c.value;
}

TEST_F(LMFLabelTest, DefaultLook) {
    auto label = std::make_shared<LMFLabel>();
    label->setText("Score");
    stage->addChild(label);
    turn();
    const auto& format = label->textDisplay()->format();
    EXPECT_EQ(format.fontFamily, "Label Default");
    EXPECT_EQ(format.color, 0xFFFFFFu);
    EXPECT_EQ(format.fontSize, 46);
    EXPECT_EQ(format.align, platform::TextAlign::Center);
    EXPECT_EQ(label->width(), 5 * 23); // the fake measurer: half a size per character
    label->setValue(41.5);
    turn();
    EXPECT_EQ(label->text(), "42");
    // 41.5 becomes the two characters "42", so the width shrinks from 115 to 46 with the new text.
    EXPECT_EQ(label->width(), 2 * 23);
}

TEST_F(LMFLabelTest, StylesOverrideTheDefaults) {
    auto label = std::make_shared<LMFLabel>();
    label->setText("x");
    // The overrides are set before the label joins the stage, and one turn applies them together.
    // The alignment goes in as text and comes out as an enum value.
    label->setStyle("color", 0xFF0000u);
    label->setStyle("textAlign", std::string("left"));
    label->setFontSize(36);
    stage->addChild(label);
    turn();
    const auto& format = label->textDisplay()->format();
    EXPECT_EQ(format.color, 0xFF0000u);
    EXPECT_EQ(format.align, platform::TextAlign::Left);
    EXPECT_EQ(format.fontSize, 36);
    EXPECT_EQ(label->fontSize(), 36);
}

TEST_F(LMFLabelTest, FiltersFollowTheScalerAndAClearingStays) {
    setStaticTheme();
    auto scaler = std::make_shared<FakeScaler>();
    platform::BeanContext context;
    context.registerInstance<IScaler>(scaler);
    auto label = std::make_shared<LMFLabel>();
    stage->addChild(label);
    // Setting up the label through the context is what hands it the registered scaler.
    context.setUp(label);
    EXPECT_EQ(label->scaler(), scaler);
    auto& assets = LabelAssets::getInstance();
    EXPECT_EQ(label->filters(), assets.getDefaultFilters(1, 46, "blue"));
    // No turn() follows, because a new ratio has to reach the filters at once.
    scaler->setRatio(2);
    EXPECT_EQ(label->filters(), assets.getDefaultFilters(2, 46, "blue"));

    // The level-complete screen: a bigger size, then no filters; the label stays plain.
    label->setFontSize(52);
    // The size change is still pending at this point. If applying it on the turn rebuilt the
    // filters, they would come back on a label that was cleared.
    label->clearFilters();
    turn();
    EXPECT_TRUE(label->filters().empty());
    EXPECT_EQ(label->textDisplay()->format().fontSize, 52);

    auto word = std::make_shared<WordLabel>();
    // The scaler is given by hand this time, without a context. Its ratio is still 2, and
    // WordLabel must pick the word filters instead of the default ones.
    word->setScaler(scaler);
    EXPECT_EQ(word->filters(), assets.getWordFilters(2, 46, "blue"));
}

} // namespace
