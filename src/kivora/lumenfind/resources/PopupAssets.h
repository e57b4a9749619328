/*
 * Names the popup pictures as pairs of a bundle and a key, so that code refers to a constant and
 * not to loose strings. All of them share one bundle, and no key carries a theme name, so the
 * choice of theme is not made here.
 */
#pragma once
// The pictures of the game popups and notices, per theme.

#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"

namespace kivora::lumenfind {

class PopupAssets {
public:
    static constexpr const char* BUNDLE = "popup_assets";

    // Each key repeats its constant's name. It is a plain string, so a misspelt key still builds
    // and shows up only when the picture is looked up.
    static inline const mobile::EmbeddedAsset RATE_BACKGROUND{BUNDLE, "RATE_BACKGROUND"};
    static inline const mobile::EmbeddedAsset COMING_SOON_BACKGROUND{BUNDLE, "COMING_SOON_BACKGROUND"};
    static inline const mobile::EmbeddedAsset LOCKED_BACK{BUNDLE, "LOCKED_BACK"};
    static inline const mobile::EmbeddedAsset LOCKED_LEVEL{BUNDLE, "LOCKED_LEVEL"};
    static inline const mobile::EmbeddedAsset NO_ADS{BUNDLE, "NO_ADS"};
    static inline const mobile::EmbeddedAsset HINT_AD{BUNDLE, "HINT_AD"};
    static inline const mobile::EmbeddedAsset TXT_GENERAL{BUNDLE, "TXT_GENERAL"};
    static inline const mobile::EmbeddedAsset TXT_FREEZE{BUNDLE, "TXT_FREEZE"};
    static inline const mobile::EmbeddedAsset TXT_REVEAL{BUNDLE, "TXT_REVEAL"};
    static inline const mobile::EmbeddedAsset TXT_LOCATE{BUNDLE, "TXT_LOCATE"};
    static inline const mobile::EmbeddedAsset NO_MORE_OF_THIS_POWERUP{BUNDLE, "NO_MORE_OF_THIS_POWERUP"};
    static inline const mobile::EmbeddedAsset WORD_BACK{BUNDLE, "WORD_BACK"};
    // The plain plate of the popups' boxes, made to be nine-sliced.
    static inline const mobile::EmbeddedAsset POPUP_PLATE{BUNDLE, "POPUP_PLATE"};
};

} // namespace kivora::lumenfind
