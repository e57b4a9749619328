/*
 * Compares the text filters built for each theme with tables written out by hand. The helpers fill
 * in the values that stay the same, so a table shows just what differs between themes and between
 * default and word labels. A theme can be passed in or left out; when left out, it comes from the
 * "assets" bundle that setSkin writes. Filters depend on font size times scale, not on either one
 * alone.
 */
#include "CatalogueFixture.h"

#include "kivora/lumenfind/resources/LabelAssets.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using kivora::lumenfind::test::CatalogueFixture;
using platform::BevelFilter;
using platform::DropShadowFilter;
using platform::FilterList;
using platform::GlowFilter;

namespace {

class LabelAssetsTest : public CatalogueFixture {};

// Only distance, shadow colour and blur differ between the tables; the blur is the same in both
// directions.
BevelFilter innerBevel(float distance, std::uint32_t shadow, float blur) {
    BevelFilter f;
    f.type = BevelFilter::Type::Inner;
    f.distance = distance;
    f.angle = 45;
    f.highlightColor = 0xFFFFFF;
    f.highlightAlpha = 0.6f;
    f.shadowColor = shadow;
    f.shadowAlpha = 0.6f;
    f.blurX = f.blurY = blur;
    f.strength = 1;
    f.quality = 1;
    return f;
}
GlowFilter glow(std::uint32_t color, float blur, float strength) {
    GlowFilter f;
    f.color = color;
    f.alpha = 1;
    f.blurX = f.blurY = blur;
    f.strength = strength;
    f.quality = 1;
    return f;
}
DropShadowFilter shadow(float distance, float angle, float alpha, float blur) {
    DropShadowFilter f;
    f.distance = distance;
    f.angle = angle;
    f.color = 0x000000;
    f.alpha = alpha;
    f.blurX = f.blurY = blur;
    f.strength = 1;
    f.quality = 1;
    return f;
}

TEST_F(LabelAssetsTest, TextFilterTables) {
    auto& labels = LabelAssets::getInstance();
    // The order of the list is part of the expectation: bevel, then glow, then shadow. The steam
    // list has no bevel.
    const FilterList blueDefault{innerBevel(1.5f, 0x00CCFF, 2), glow(0x0C473C, 5, 10),
                                 shadow(5, 45, 0.3f, 5)};
    const FilterList steamDefault{glow(0x000000, 4, 10), shadow(5, 45, 0.5f, 3)};
    // Word lists at k = 2 (font size 92): every distance and blur doubled.
    const FilterList blueWord2{innerBevel(0.6f, 0x00CCFF, 4), glow(0x0C473C, 4, 3), shadow(2, 15, 0.3f, 10)};
    const FilterList steamWord2{innerBevel(0.6f, 0x080808, 4), glow(0xFFFFFF, 4, 1), shadow(2, 45, 0.5f, 6)};
    // Holds a reference to the expected list, so the tables above have to stay alive as long as
    // the cases.
    struct Case {
        const char* theme;
        bool word;
        double scale;
        int fontSize;
        const FilterList& expected;
    } cases[] = {
        {"blue", false, 1, 46, blueDefault},       {"blue", false, 2, 23, blueDefault},
        {"steampunk", false, 1, 46, steamDefault}, {"blue", true, 1, 92, blueWord2},
        {"steampunk", true, 0.5, 184, steamWord2},
    };
    // The factor is scale times font size divided by 46. Size 23 at scale 2 gives 1, the same as
    // 46 at scale 1, and 184 at scale 0.5 gives 92 / 46 = 2.
    for (const auto& c : cases) {
        auto got = c.word ? labels.getWordFilters(c.scale, c.fontSize, c.theme)
                          : labels.getDefaultFilters(c.scale, c.fontSize, c.theme);
        EXPECT_EQ(got, c.expected) << c.theme << " word " << c.word << " scale " << c.scale;
    }
    // An unknown theme gives an empty list and does not fall back to one of the known themes.
    EXPECT_TRUE(labels.getDefaultFilters(1, 46, "other").empty());
    EXPECT_TRUE(labels.getWordFilters(1, 46, "other").empty());
    // Written after the instance was first used, so the theme must be looked up at the call and
    // not remembered from before.
    setSkin(R"({"skin": "steampunk"})");
    EXPECT_EQ(labels.getDefaultFilters(1, 46), steamDefault);
    EXPECT_EQ(&LabelAssets::getInstance(), &labels);
}

} // namespace
