/*
 * Checks the scale ratios worked out from the application's size and dpi. The scaler reads both
 * from shared runtime facts, and compute() turns them into ratios that stay as they are until it
 * runs again. Width, height and dpi, in contrast, are read from the facts at each call. The
 * expected numbers measure the application against 1024x768, against 1920x1200 for the wide
 * ratios, and against 160 dpi.
 */
#include "kivora/lumenfind/utils/Scaler.h"

#include "platform/runtime/RuntimeFacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kivora::lumenfind;
using platform::RuntimeFacts;

namespace {

class ScalerTest : public ::testing::Test {
protected:
    void setApp(int w, int h, double dpi) {
        facts->setApplicationSize(w, h);
        facts->setDpi(dpi);
    }
    // The application's facts, as the scaler is injected with them.
    std::shared_ptr<RuntimeFacts> facts = std::make_shared<RuntimeFacts>();
};

// One input and every result expected from it. The fields are filled by position, so their order
// must match the rows below.
struct RatioCase {
    int width, height;
    double dpi;
    double ratioX, ratioY, ratioMin, ratioMax, ratioXwide, ratioYwide, ratioMinWide, ratioMaxWide, maxSize,
        ratioDPI, diagonalInches;
};

TEST_F(ScalerTest, ComputesRatiosFromApplicationSizeAndDpi) {
    // Used for landscape and portrait alike, since swapping the sides leaves the diagonal the
    // same.
    const double diag1024x600 = std::sqrt(1024.0 * 1024 + 600.0 * 600);
    // For 2048x1536 at 320 dpi, 2048/1024 and 1536/768 both give 2. The wide ratios are 2048/1920,
    // about 1.07, and 1536/1200, which is 1.28. The diagonal is 2560 pixels, or 8 inches.
    const RatioCase cases[] = {
        {1024, 600, 160, 1, 0.78125, 0.78125, 1, 1024.0 / 1920, 0.5, 0.5, 1024.0 / 1920, 1024, 1,
         diag1024x600 / 160},
        {2048, 1536, 320, 2, 2, 2, 2, 2048.0 / 1920, 1.28, 2048.0 / 1920, 1.28, 2048, 2, 2560.0 / 320},
        // Portrait: the smaller and larger ratios swap sides.
        {600, 1024, 240, 600.0 / 1024, 1024.0 / 768, 600.0 / 1024, 1024.0 / 768, 0.3125, 1024.0 / 1200,
         0.3125, 1024.0 / 1200, 1024, 1.5, diag1024x600 / 240},
        // A dpi the device cannot tell (0) counts as 160 and never divides.
        {1024, 600, 0, 1, 0.78125, 0.78125, 1, 1024.0 / 1920, 0.5, 0.5, 1024.0 / 1920, 1024, 1,
         diag1024x600 / 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " @" << c.dpi);
        setApp(c.width, c.height, c.dpi);
        Scaler scaler(facts);
        scaler.compute();
        EXPECT_DOUBLE_EQ(scaler.ratioX(), c.ratioX);
        EXPECT_DOUBLE_EQ(scaler.ratioY(), c.ratioY);
        EXPECT_DOUBLE_EQ(scaler.ratioMin(), c.ratioMin);
        EXPECT_DOUBLE_EQ(scaler.ratioMax(), c.ratioMax);
        EXPECT_DOUBLE_EQ(scaler.ratioXwide(), c.ratioXwide);
        EXPECT_DOUBLE_EQ(scaler.ratioYwide(), c.ratioYwide);
        EXPECT_DOUBLE_EQ(scaler.ratioMinWide(), c.ratioMinWide);
        EXPECT_DOUBLE_EQ(scaler.ratioMaxWide(), c.ratioMaxWide);
        EXPECT_DOUBLE_EQ(scaler.maxSize(), c.maxSize);
        EXPECT_DOUBLE_EQ(scaler.ratioDPI(), c.ratioDPI);
        EXPECT_DOUBLE_EQ(scaler.diagonalInches(), c.diagonalInches);
        // Stands guard for the row with dpi 0, where a plain division would give infinity.
        EXPECT_TRUE(std::isfinite(scaler.diagonalInches()));
    }
}

TEST_F(ScalerTest, ReferenceApplicationIsAboutSevenInches) {
    setApp(1024, 600, 160);
    Scaler scaler(facts);
    scaler.compute();
    // The diagonal is about 1186.8 pixels, and divided by 160 that makes 7.42.
    EXPECT_NEAR(scaler.diagonalInches(), 7.42, 0.01);
}

// Setting the facts alone changes nothing. Code that multiplies by a ratio before compute() gets
// its sizes back unscaled.
TEST_F(ScalerTest, BeforeComputingEveryRatioIsOneAndDiagonalZero) {
    setApp(2048, 1536, 320);
    Scaler scaler(facts);
    EXPECT_EQ(scaler.ratioX(), 1);
    EXPECT_EQ(scaler.ratioMinWide(), 1);
    EXPECT_EQ(scaler.maxSize(), 1);
    EXPECT_EQ(scaler.ratioDPI(), 1);
    EXPECT_EQ(scaler.diagonalInches(), 0);
}

TEST_F(ScalerTest, AnnouncesOnceAndKeepsRatiosWhenTheApplicationResizes) {
    setApp(1024, 600, 160);
    Scaler scaler(facts);
    int notices = 0;
    auto c = scaler.addEventListener(IScaler::RATIO_CHANGE, [&](platform::Event&) { ++notices; });
    // The listener is added first because this call both computes the ratios and sends the notice.
    scaler.postConstruct();
    EXPECT_EQ(notices, 1);

    // A new computation would give 800/1024 = 0.78125 for ratioX and 1.5 for ratioDPI. Both stay
    // at 1, and no second notice goes out.
    setApp(800, 480, 240);
    EXPECT_EQ(scaler.width(), 800);
    EXPECT_EQ(scaler.height(), 480);
    EXPECT_EQ(scaler.applicationDPI(), 240);
    EXPECT_EQ(scaler.ratioX(), 1);
    EXPECT_EQ(scaler.ratioY(), 0.78125);
    EXPECT_EQ(scaler.ratioDPI(), 1);
    EXPECT_EQ(notices, 1);
}

} // namespace
