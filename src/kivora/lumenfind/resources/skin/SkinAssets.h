/*
 * Gathers the theme names, the pictures as pairs of bundle and key, and the calls that read the
 * theme's settings. Two bundles are in play: the settings and the popup button sheet belong to
 * "assets", the other pictures to "skin_assets". The theme is read through currentSkin() and
 * compared with the two names here, by WordPopup to choose its look and by LabelAssets to choose
 * font and filters. The picture constants do not depend on that answer, since their keys are the
 * same whatever the theme.
 */
#pragma once
// The theme of this build, its pictures, the values of the bundle "assets" and the picture filter.

#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"
#include "platform/render/Filters.h"

#include <string>

namespace kivora::lumenfind {

// Everything is static, so there is no object to make or to pass around.
class SkinAssets {
public:
    // A compile-time constant, so the pictures below can take their bundle name from it however
    // the program's static objects are ordered at start-up.
    static constexpr const char* BUNDLE = "skin_assets";
    // The fallback theme, and also the name of a WordPopup state. Themes are matched by exact
    // text, so "Blue" would count as unknown. Compare it with a std::string, as currentSkin()
    // returns: two const char* values would be compared by address.
    static constexpr const char* SKIN_BLUE = "blue";
    // Code that asks only for this name treats every other theme like "blue", as WordPopup does.
    // LabelAssets' filter lists test both names and come back empty for a third, so a new theme
    // needs a branch there and a state in WordPopup.
    static constexpr const char* SKIN_STEAMPUNK = "steampunk";

    // The bundle "assets" (the build writes its "skin" from the LUMENFIND_SKIN setting).
    static constexpr const char* ASSETS_BUNDLE = "assets";
    // Picture and XML belong together as the two halves of one sheet, the way ButtonAssets passes
    // its own pair to SpriteSheetData; change them together. Their keys are in lower case, unlike
    // those of "skin_assets".
    static inline const mobile::EmbeddedAsset popups_buttons_png{ASSETS_BUNDLE, "popups_buttons_png"};
    static inline const mobile::EmbeddedAsset popups_buttons_xml{ASSETS_BUNDLE, "popups_buttons_xml"};
    // Also in "assets"; asking "skin_assets" for this key would look in the wrong bundle.
    static inline const mobile::EmbeddedAsset more_games_background{ASSETS_BUNDLE, "more_games_background"};

    // "skin" of the bundle "assets", read at each call; "blue" when missing or empty.
    static std::string currentSkin();
    // "skinState" of the bundle "assets" ("" when missing).
    static std::string skinState();
    // "scaleDifference" of the bundle "assets" (1 when missing).
    static double scaleDifference();

    // One outer bevel for the level picture, its sizes times scale.
    static platform::FilterList getImageFilters(double scale);
    // The caller names the theme here, so the result need not follow the current one; LabelAssets
    // offers the same choice for its filters.
    static platform::FilterList getImageFilters(double scale, const std::string& theme);

    // From here on the pictures come from "skin_assets", and each key repeats its constant's name.
    // Rename both together with the bundle's entry, because the compiler does not check the
    // string.
    static inline const mobile::EmbeddedAsset DEFAULT_BACKGROUND{BUNDLE, "DEFAULT_BACKGROUND"};
    // WordPopup sets this picture to 720 by 250 and places its word and close button from those
    // numbers, not from the picture's own size. A picture with other proportions needs those
    // constants changed as well.
    static inline const mobile::EmbeddedAsset DIALOGUE_BACKGROUND{BUNDLE, "DIALOGUE_BACKGROUND"};
    static inline const mobile::EmbeddedAsset DEFAULT_FRAME{BUNDLE, "DEFAULT_FRAME"};
    // The credits' window: the pane behind the scrolling words and the frame over them.
    static inline const mobile::EmbeddedAsset CREDITS_WINDOW{BUNDLE, "CREDITS_WINDOW"};
    static inline const mobile::EmbeddedAsset CREDITS_FRAME{BUNDLE, "CREDITS_FRAME"};
    // The plate under the menu screens' titles (light where the theme's titles are dark).
    static inline const mobile::EmbeddedAsset MENU_TITLE_BACKGROUND{BUNDLE, "MENU_TITLE_BACKGROUND"};
    static inline const mobile::EmbeddedAsset DOTS{BUNDLE, "DOTS"};
    static inline const mobile::EmbeddedAsset GAME_VIEW_BACKGROUND{BUNDLE, "GAME_VIEW_BACKGROUND"};
    static inline const mobile::EmbeddedAsset GAME_VIEW_LEFT_BACKGROUND{BUNDLE, "GAME_VIEW_LEFT_BACKGROUND"};
    static inline const mobile::EmbeddedAsset LEVEL_TITLE_BACKGROUND{BUNDLE, "LEVEL_TITLE_BACKGROUND"};
    static inline const mobile::EmbeddedAsset TIMER_BACKGROUND{BUNDLE, "TIMER_BACKGROUND"};
    static inline const mobile::EmbeddedAsset SCORE_BACKGROUND{BUNDLE, "SCORE_BACKGROUND"};
    static inline const mobile::EmbeddedAsset FROZEN_TIMER{BUNDLE, "FROZEN_TIMER"};
    static inline const mobile::EmbeddedAsset LOCATE_DIALOG{BUNDLE, "LOCATE_DIALOG"};
    static inline const mobile::EmbeddedAsset MAGNIFIER_MAIN{BUNDLE, "MAGNIFIER_MAIN"};
    // The side panel's icons, pictures of their own beside the numbers they go with.
    static inline const mobile::EmbeddedAsset SCORE_ICON{BUNDLE, "SCORE_ICON"};
    static inline const mobile::EmbeddedAsset TIMER_ICON{BUNDLE, "TIMER_ICON"};
    // Easily mixed up with FREEZE_ICON and FROZEN_TIMER: all three are valid names of separate
    // pictures, so a swap still builds.
    static inline const mobile::EmbeddedAsset FROZEN_ICON{BUNDLE, "FROZEN_ICON"};
    static inline const mobile::EmbeddedAsset FREEZE_ICON{BUNDLE, "FREEZE_ICON"};
    static inline const mobile::EmbeddedAsset REVEAL_ICON{BUNDLE, "REVEAL_ICON"};
    static inline const mobile::EmbeddedAsset LOCATE_ICON{BUNDLE, "LOCATE_ICON"};
    // Image, word and letter each have a holder and a preview background, six separate keys; a
    // change to one of these pictures does not carry over to its counterpart.
    static inline const mobile::EmbeddedAsset IMAGE_HOLDER_BACKGROUND{BUNDLE, "IMAGE_HOLDER_BACKGROUND"};
    static inline const mobile::EmbeddedAsset WORD_HOLDER_BACKGROUND{BUNDLE, "WORD_HOLDER_BACKGROUND"};
    static inline const mobile::EmbeddedAsset LETTER_HOLDER_BACKGROUND{BUNDLE, "LETTER_HOLDER_BACKGROUND"};
    static inline const mobile::EmbeddedAsset IMAGE_PREVIEW_BACKGROUND{BUNDLE, "IMAGE_PREVIEW_BACKGROUND"};
    static inline const mobile::EmbeddedAsset WORD_PREVIEW_BACKGROUND{BUNDLE, "WORD_PREVIEW_BACKGROUND"};
    static inline const mobile::EmbeddedAsset LETTER_PREVIEW_BACKGROUND{BUNDLE, "LETTER_PREVIEW_BACKGROUND"};
    static inline const mobile::EmbeddedAsset LETTER_WORD_BACKGROUND{BUNDLE, "LETTER_WORD_BACKGROUND"};
    static inline const mobile::EmbeddedAsset OBJECT_FOUND_CHECK{BUNDLE, "OBJECT_FOUND_CHECK"};
    static inline const mobile::EmbeddedAsset LOADING_BACKGROUND{BUNDLE, "LOADING_BACKGROUND"};
    static inline const mobile::EmbeddedAsset STAR_CONTAINER{BUNDLE, "STAR_CONTAINER"};
    static inline const mobile::EmbeddedAsset VERY_SMART{BUNDLE, "VERY_SMART"};
    static inline const mobile::EmbeddedAsset TRULY_BRAINY{BUNDLE, "TRULY_BRAINY"};
    static inline const mobile::EmbeddedAsset WOW_GENIUS{BUNDLE, "WOW_GENIUS"};
    // The level-complete screen's caption words, beside the numbers they name.
    static inline const mobile::EmbeddedAsset LEVEL_BONUS_CAPTION{BUNDLE, "LEVEL_BONUS_CAPTION"};
    static inline const mobile::EmbeddedAsset TIME_BONUS_CAPTION{BUNDLE, "TIME_BONUS_CAPTION"};
    static inline const mobile::EmbeddedAsset SCORE_CAPTION{BUNDLE, "SCORE_CAPTION"};
    static inline const mobile::EmbeddedAsset HIGH_SCORE{BUNDLE, "HIGH_SCORE"};
    static inline const mobile::EmbeddedAsset FG_SIGN{BUNDLE, "FG_SIGN"};
    static inline const mobile::EmbeddedAsset FB_SIGN{BUNDLE, "FB_SIGN"};
    static inline const mobile::EmbeddedAsset BOTTOM_BAR{BUNDLE, "BOTTOM_BAR"};
    // Not to be confused with LOCKED_BACK and LOCKED_LEVEL, which PopupAssets keeps in the bundle
    // "popup_assets".
    static inline const mobile::EmbeddedAsset LOCKED{BUNDLE, "LOCKED"};
    // PopupAssets has a COMING_SOON_BACKGROUND of its own, in its own bundle.
    static inline const mobile::EmbeddedAsset COMING_SOON{BUNDLE, "COMING_SOON"};
    static inline const mobile::EmbeddedAsset UNAVAILABLE{BUNDLE, "UNAVAILABLE"};
    static inline const mobile::EmbeddedAsset STAR_FULL{BUNDLE, "STAR_FULL"};
    static inline const mobile::EmbeddedAsset STAR_EMPTY{BUNDLE, "STAR_EMPTY"};
    static inline const mobile::EmbeddedAsset STAR_SAD_CUT{BUNDLE, "STAR_SAD_CUT"};
    static inline const mobile::EmbeddedAsset STAR_SAD_FULL{BUNDLE, "STAR_SAD_FULL"};
    static inline const mobile::EmbeddedAsset THUMB_BONUS_CUP{BUNDLE, "THUMB_BONUS_CUP"};
    static inline const mobile::EmbeddedAsset THUMB_ORB_OUTER{BUNDLE, "THUMB_ORB_OUTER"};
    static inline const mobile::EmbeddedAsset THUMB_ORB_OUTER_DOWN{BUNDLE, "THUMB_ORB_OUTER_DOWN"};
    static inline const mobile::EmbeddedAsset PAGER_DOT{BUNDLE, "PAGER_DOT"};
    static inline const mobile::EmbeddedAsset HELP_IMAGE{BUNDLE, "HELP_IMAGE"};
    static inline const mobile::EmbeddedAsset PROGRESS{BUNDLE, "PROGRESS"};
    static inline const mobile::EmbeddedAsset LEVEL_FAILED_IMAGE{BUNDLE, "LEVEL_FAILED_IMAGE"};
    static inline const mobile::EmbeddedAsset CONGRATULATIONS_LABEL_FULL{BUNDLE,
                                                                         "CONGRATULATIONS_LABEL_FULL"};
    static inline const mobile::EmbeddedAsset TEXT_PLAY_FULL{BUNDLE, "TEXT_PLAY_FULL"};
    static inline const mobile::EmbeddedAsset TEXT_TRY_SPECIAL{BUNDLE, "TEXT_TRY_SPECIAL"};
};

} // namespace kivora::lumenfind
