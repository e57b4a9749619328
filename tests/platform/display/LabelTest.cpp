#include "platform/display/Label.h"
#include "platform/display/Stage.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/timing/Clock.h"
#include "support/FakeTextMeasurer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class LabelTest : public ::testing::Test {
protected:
    std::shared_ptr<Label> make(const std::string& text, float size = 10) {
        auto l = std::make_shared<Label>(text);
        l->setMeasurer(measurer);
        l->setFontSize(size);
        return l;
    }
    std::shared_ptr<test::FakeTextMeasurer> measurer = std::make_shared<test::FakeTextMeasurer>();
};

struct MeasureCase {
    const char* name;
    const char* text;
    float letterSpacing;
    float horizontalScale;
    bool multiline;
    float width, height;
};

class LabelMeasureTest : public LabelTest, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(LabelMeasureTest, MeasuredSizeFollowsTextSpacingStretchAndLines) {
    const auto& c = GetParam();
    auto l = make(c.text);
    l->setLetterSpacing(c.letterSpacing);
    l->setHorizontalScale(c.horizontalScale);
    l->setMultiline(c.multiline);
    EXPECT_FLOAT_EQ(l->width(), c.width);
    EXPECT_FLOAT_EQ(l->height(), c.height);
}

// Size 10: a character is 5 wide ("W" 10), a line 12.5 high.
INSTANTIATE_TEST_SUITE_P(Table, LabelMeasureTest,
                         ::testing::Values(MeasureCase{"plain", "abcd", 0, 1, true, 20, 12.5f},
                                           MeasureCase{"wide", "WW", 0, 1, true, 20, 12.5f},
                                           MeasureCase{"spaced", "abcd", 2, 1, true, 26, 12.5f},
                                           MeasureCase{"stretched", "abcd", 0, 1.9f, true, 38, 12.5f},
                                           MeasureCase{"twoLines", "ab\nabcd", 0, 1, true, 20, 25},
                                           MeasureCase{"crlfIsOneBreak", "ab\r\nabcd", 0, 1, true, 20, 25},
                                           MeasureCase{"singleLineReadsBreaksAsBlanks", "ab\nab", 0, 1, false,
                                                       25, 12.5f},
                                           MeasureCase{"empty", "", 0, 1, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTest, AlignmentPlacesLinesInsideAnExplicitWidth) {
    struct Case {
        TextAlign align;
        float x;
    } cases[] = {{TextAlign::Left, 0}, {TextAlign::Center, 40}, {TextAlign::Right, 80}};
    for (const auto& c : cases) {
        auto l = make("abcd");
        l->setWidth(100);
        l->setTextAlign(c.align);
        ASSERT_EQ(l->lines().size(), 1u);
        EXPECT_FLOAT_EQ(l->lines()[0].x, c.x);
    }
}

TEST_F(LabelTest, WordsWrapInsideAnExplicitWidth) {
    auto l = make("aaa bbb ccc");
    l->setWidth(40); // 8 characters
    ASSERT_EQ(l->lines().size(), 2u);
    EXPECT_EQ(l->lines()[0].text, "aaa bbb");
    EXPECT_EQ(l->lines()[1].text, "ccc");
    EXPECT_FLOAT_EQ(l->lines()[1].y, 12.5f);
    // Without the width the text is one line again.
    l->clearExplicitSize();
    EXPECT_EQ(l->lines().size(), 1u);
    EXPECT_FLOAT_EQ(l->width(), 55);
}

TEST_F(LabelTest, ChangingTheTextRemeasuresAndRedraws) {
    Clock::setCurrent(std::make_shared<Clock>());
    auto stage = Stage::create();
    auto l = make("ab", 20);
    stage->addChild(l);
    RecordingRenderer r;
    stage->render(r);
    auto first = r.outputTextureDraws();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].outputRect, (Rect{0, 0, 20, 25}));
    l->setText("abcd");
    r.reset();
    stage->render(r);
    auto second = r.outputTextureDraws();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].outputRect, (Rect{0, 0, 40, 25}));
    EXPECT_NE(second[0].textureId, first[0].textureId);
    DisplayObject::releaseRemovedObjects();
    Clock::setCurrent(nullptr);
}

} // namespace
