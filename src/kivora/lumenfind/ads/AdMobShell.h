#pragma once
// The banner network's shell; this edition shows no banners, so every operation does nothing.

namespace kivora::lumenfind {

class AdMobShell {
public:
    static constexpr int AD_ALIGN_LEFT = 0;
    static constexpr int AD_ALIGN_CENTER = 1;
    static constexpr int AD_ALIGN_RIGHT = 2;
    static constexpr int AD_ALIGN_TOP = 3;
    static constexpr int AD_ALIGN_BOTTOM = 4;

    // Publisher identifiers are build settings of an edition with banners; none are set here.
    static void initAdMob() {}
    static void showAd(int horizontal, int vertical, bool hideOnClick = false) {
        (void)horizontal;
        (void)vertical;
        (void)hideOnClick;
    }
    static void hideAd() {}
};

} // namespace kivora::lumenfind
