/*
 * Reads the theme settings from the bundle "assets" and builds the picture bevel that goes with
 * the theme. Each reader asks has() before fetching and falls back to a default, so a missing
 * entry still gives the caller a value.
 */
#include "kivora/lumenfind/resources/skin/SkinAssets.h"

#include "platform/resources/ResourceBundles.h"

namespace kivora::lumenfind {

using platform::ResourceBundles;

std::string SkinAssets::currentSkin() {
    if (!ResourceBundles::has(ASSETS_BUNDLE, "skin")) return SKIN_BLUE;
    auto skin = ResourceBundles::getString(ASSETS_BUNDLE, "skin");
    return skin && !skin->empty() ? *skin : SKIN_BLUE;
}

std::string SkinAssets::skinState() {
    if (!ResourceBundles::has(ASSETS_BUNDLE, "skinState")) return {};
    return ResourceBundles::getString(ASSETS_BUNDLE, "skinState").value_or("");
}

double SkinAssets::scaleDifference() {
    if (!ResourceBundles::has(ASSETS_BUNDLE, "scaleDifference")) return 1;
    // An absent number and a zero both end as 1; other values, negative ones included, are passed
    // on as they are.
    auto v = ResourceBundles::getNumber(ASSETS_BUNDLE, "scaleDifference");
    // It divides a scale: a zero would blow the popup skin up.
    return v && *v != 0 ? *v : 1;
}

platform::FilterList SkinAssets::getImageFilters(double scale) {
    return getImageFilters(scale, currentSkin());
}

platform::FilterList SkinAssets::getImageFilters(double scale, const std::string& theme) {
    const float s = float(scale);
    platform::BevelFilter bevel;
    bevel.type = platform::BevelFilter::Type::Outer;
    bevel.quality = 1;
    // Strength is scaled here too, unlike in the text filters of LabelAssets: at scale 0.5 the
    // steampunk bevel gets strength 0.5, distance 9 and blur 3.5.
    bevel.strength = 1 * s;
    if (theme == SKIN_STEAMPUNK) {
        bevel.distance = 18 * s;
        bevel.angle = 90;
        bevel.highlightColor = 0x000000;
        bevel.highlightAlpha = 0.9f;
        bevel.shadowColor = 0xFFFFFF;
        bevel.shadowAlpha = 0.7f;
        bevel.blurX = bevel.blurY = 7 * s;
    } else {
        // Also the look for a theme name that is not known.
        bevel.distance = 10 * s;
        bevel.angle = 225;
        bevel.highlightColor = 0xC2DFE2;
        bevel.highlightAlpha = 1;
        bevel.shadowColor = 0x073D43;
        bevel.shadowAlpha = 1;
        bevel.blurX = bevel.blurY = 6 * s;
    }
    return {bevel};
}

} // namespace kivora::lumenfind
