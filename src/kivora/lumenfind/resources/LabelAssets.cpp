/*
 * Turns small tables of filter values into bevel, glow and shadow filters sized to a text, and
 * picks the font face for a theme. The short overloads read the current theme at each call and
 * pass it to the ones that take a theme by name. Those work out one factor from scale and font
 * size, and the helper functions apply it to distances and blurs. No filter is kept between calls.
 */
#include "kivora/lumenfind/resources/LabelAssets.h"

#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/FontLibrary.h"
#include "platform/display/TextMeasurer.h"

namespace kivora::lumenfind {

namespace {
using platform::BevelFilter;
using platform::DropShadowFilter;
using platform::GlowFilter;

// The rows are filled by position, so the field order is part of every table below; two floats
// swapped there would still build.
struct BevelRow {
    float distance, angle;
    std::uint32_t highlight;
    float highlightAlpha;
    std::uint32_t shadow;
    float shadowAlpha, blur, strength;
};
struct GlowRow {
    std::uint32_t color;
    float alpha, blur, strength;
};
struct ShadowRow {
    float distance, angle;
    std::uint32_t color;
    float alpha, blur, strength;
};

// Distances and blurs are multiplied by k; angles, colours, alphas and strengths are not.
BevelFilter innerBevel(const BevelRow& r, float k) {
    BevelFilter f;
    f.type = BevelFilter::Type::Inner;
    f.distance = r.distance * k;
    f.angle = r.angle;
    f.highlightColor = r.highlight;
    f.highlightAlpha = r.highlightAlpha;
    f.shadowColor = r.shadow;
    f.shadowAlpha = r.shadowAlpha;
    f.blurX = f.blurY = r.blur * k;
    f.strength = r.strength;
    f.quality = 1;
    return f;
}
GlowFilter outerGlow(const GlowRow& r, float k) {
    GlowFilter f;
    f.color = r.color;
    f.alpha = r.alpha;
    f.blurX = f.blurY = r.blur * k;
    f.strength = r.strength;
    f.quality = 1;
    return f;
}
DropShadowFilter dropShadow(const ShadowRow& r, float k) {
    DropShadowFilter f;
    f.distance = r.distance * k;
    f.angle = r.angle;
    f.color = r.color;
    f.alpha = r.alpha;
    f.blurX = f.blurY = r.blur * k;
    f.strength = r.strength;
    f.quality = 1;
    return f;
}

// At scale 1 a size of 92 gives 2, so a distance of 5 becomes 10 and a blur of 2 becomes 4. The
// division is done in double; in whole numbers 92 / 46 would pass but 60 / 46 would drop to 1.
float ratio(double scale, int fontSize) {
    return float(scale * double(fontSize) / double(LabelAssets::DEFAULT_FONT_SIZE));
}
} // namespace

std::string LabelAssets::fontFamily() {
    return fontFamily(SkinAssets::currentSkin());
}

// Any theme but "steampunk", an unknown one included, gets the standard face, although the filter
// lists are empty for an unknown theme.
std::string LabelAssets::fontFamily(const std::string& theme) {
    return theme == SkinAssets::SKIN_STEAMPUNK ? platform::FontLibrary::SERIF_BOLD
                                               : platform::FontLibrary::LABEL_DEFAULT;
}

LabelAssets& LabelAssets::getInstance() {
    static LabelAssets instance;
    return instance;
}

platform::FilterList LabelAssets::getDefaultFilters(double scale, int fontSize) const {
    return getDefaultFilters(scale, fontSize, SkinAssets::currentSkin());
}

platform::FilterList LabelAssets::getWordFilters(double scale, int fontSize) const {
    return getWordFilters(scale, fontSize, SkinAssets::currentSkin());
}

// "steampunk" has no bevel here, so callers must not count on three filters or on a filter's place
// in the list.
platform::FilterList LabelAssets::getDefaultFilters(double scale, int fontSize,
                                                    const std::string& theme) const {
    const float k = ratio(scale, fontSize);
    if (theme == SkinAssets::SKIN_BLUE)
        return {innerBevel({1.5f, 45, 0xFFFFFF, 0.6f, 0x00CCFF, 0.6f, 2, 1}, k),
                outerGlow({0x0C473C, 1, 5, 10}, k), dropShadow({5, 45, 0x000000, 0.3f, 5, 1}, k)};
    if (theme == SkinAssets::SKIN_STEAMPUNK)
        return {outerGlow({0x000000, 1, 4, 10}, k), dropShadow({5, 45, 0x000000, 0.5f, 3, 1}, k)};
    return {};
}

// Finer values than the default ones: in "blue" the glow's blur is 2 instead of 5 and the shadow's
// distance 1 instead of 5. That suits large letters, where the factor is high: at size 140 it is
// about 3.04, which makes that glow's blur about 6.1.
platform::FilterList LabelAssets::getWordFilters(double scale, int fontSize, const std::string& theme) const {
    const float k = ratio(scale, fontSize);
    if (theme == SkinAssets::SKIN_BLUE)
        return {innerBevel({0.3f, 45, 0xFFFFFF, 0.6f, 0x00CCFF, 0.6f, 2, 1}, k),
                outerGlow({0x0C473C, 1, 2, 3}, k), dropShadow({1, 15, 0x000000, 0.3f, 5, 1}, k)};
    if (theme == SkinAssets::SKIN_STEAMPUNK)
        return {innerBevel({0.3f, 45, 0xFFFFFF, 0.6f, 0x080808, 0.6f, 2, 1}, k),
                outerGlow({0xFFFFFF, 1, 2, 1}, k), dropShadow({1, 45, 0x000000, 0.5f, 3, 1}, k)};
    return {};
}

} // namespace kivora::lumenfind
