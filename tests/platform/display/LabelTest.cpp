#include "platform/display/Label.h"
#include "platform/display/Stage.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/timing/Clock.h"
#include "support/FakeTextMeasurer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

class LabelTest : public ::testing::Test {
protected:
    std::shared_ptr<Label> make(const std::string& text, float size = 10) {
        auto l = std::make_shared<Label>(text);
        // Set before a test reads a size or a line, so the numbers come from the fake.
        l->setMeasurer(measurer);
        l->setFontSize(size);
        return l;
    }
    std::shared_ptr<test::FakeTextMeasurer> measurer = std::make_shared<test::FakeTextMeasurer>();
};

struct MeasureCase {
    const char* name;
    const char* text;
    // Goes between characters and not after the last: at 2, "abcd" is 4 x 5 + 3 x 2 = 26 wide.
    float letterSpacing;
    // Stretches the width and leaves the height alone: 20 x 1.9 = 38, still 12.5 high.
    float horizontalScale;
    // When on, the widest line gives the width and the heights add up. When off, a break counts as
    // one blank, so "ab\nab" is five characters, 25 wide, on one line.
    bool multiline;
    // An empty text is 0 high, not one line high.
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
    // The text is 20 wide in a box of 100, which leaves 80 to spare: none of it goes before the
    // line for left, half for centre, the whole for right.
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

// Lines are found from the previous line's word count, not word by word; they must be the lines a
// plain word-by-word wrap makes: the most words that fit, a word wider than the box alone on its
// line, and spaces kept where they stand.
TEST_F(LabelTest, WrappedLinesAreThoseOfAWordByWordWrap) {
    const auto wordByWord = [](const std::string& text, float width) {
        if (5.f * float(text.size()) <= width) return std::vector<std::string>{text}; // as it stands
        std::vector<std::string> lines;
        std::string current;
        for (std::size_t pos = 0; pos <= text.size();) {
            std::size_t sp = text.find(' ', pos);
            if (sp == std::string::npos) sp = text.size();
            const std::string word = text.substr(pos, sp - pos);
            const std::string candidate = current.empty() ? word : current + " " + word;
            if (!current.empty() && 5.f * float(candidate.size()) > width) {
                lines.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            pos = sp + 1;
        }
        lines.push_back(current);
        return lines;
    };
    const char* texts[] = {
        "a bb ccc dddd eeeee ffffff g hh iii jjjj kkkkk l mm nnn oooo p qq rrr ssss ttttt uu v",
        "aaa bbb ccc",
        "aa  bb   cc    dd ee",
        "   leading spaces and then words of a page",
        "trailing spaces  ",
        "short averyveryverylongword short again and averyveryverylongword",
        "one",
        "",
    };
    for (const char* text : texts)
        for (float width : {4.f, 23.f, 37.f, 50.f, 61.f, 100.f, 1000.f}) {
            auto l = make(text);
            l->setWidth(width);
            std::vector<std::string> got;
            for (const auto& line : l->lines())
                got.push_back(line.text);
            EXPECT_EQ(got, wordByWord(text, width)) << '"' << text << "\" at width " << width;
        }
}

TEST_F(LabelTest, WordsWrapInsideAnExplicitWidth) {
    auto l = make("aaa bbb ccc");
    l->setWidth(40); // 8 characters
    ASSERT_EQ(l->lines().size(), 2u);
    // These 7 characters take 35 of the 40; with the blank and "ccc" the line would need 55. The
    // blank at the break belongs to neither line.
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
    // A new texture shows that the text was drawn again, not that the old picture was stretched to
    // the new rectangle.
    EXPECT_NE(second[0].textureId, first[0].textureId);
    DisplayObject::releaseRemovedObjects();
    Clock::setCurrent(nullptr);
}

// Draws each run a few pixels wider than it measures, as hinted glyphs at a small scale do.
class WideRunMeasurer : public test::FakeTextMeasurer {
public:
    static constexpr int EXTRA = 6;
    SDL_Surface* renderRun(const TextFormat& format, const std::string& utf8, float scale) override {
        // The extra is added after scaling, so it stays 6 output pixels at whatever scale: 40 wide
        // at scale 0.75 gives 30 + 6 = 36.
        const int w = int(std::lround(textWidth(format, utf8) * scale)) + EXTRA;
        const int h = int(std::ceil(lineHeight(format) * scale));
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) SDL_FillRect(s, nullptr, 0xFFFFFFFF);
        return s;
    }
};

TEST_F(LabelTest, ARunDrawnWiderThanItMeasuresIsNotCutAtTheBox) {
    struct Case {
        TextAlign align;
        // The 6 extra pixels spill away from the aligned side: past the right edge for left, 3 on
        // both sides for centre (start -3), and before the left edge for right (start -6).
        float left; // where the drawn picture starts, in output pixels
    };
    Clock::setCurrent(std::make_shared<Clock>());
    for (const Case& c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, -WideRunMeasurer::EXTRA / 2.f},
                          Case{TextAlign::Right, -float(WideRunMeasurer::EXTRA)}}) {
        SCOPED_TRACE(int(c.align));
        auto stage = Stage::create();
        auto l = std::make_shared<Label>("abcd"); // 40 wide at size 20
        l->setMeasurer(std::make_shared<WideRunMeasurer>());
        l->setFontSize(20);
        l->setWidth(40); // the line fills its box: no room beside it
        l->setTextAlign(c.align);
        l->setScale(0.75f);
        stage->addChild(l);
        RecordingRenderer r;
        stage->render(r);
        const auto draws = r.outputTextureDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_NEAR(draws[0].outputRect.x, c.left, 0.01);
        EXPECT_NEAR(draws[0].outputRect.width, 40 * 0.75f + WideRunMeasurer::EXTRA, 0.01);
    }
    DisplayObject::releaseRemovedObjects();
    Clock::setCurrent(nullptr);
}

} // namespace
