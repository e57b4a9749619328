/*
 * Constants that tie C++ names to the keys of the bundle "changeable_assets", so that code asking
 * for one of these pictures uses an identifier and a misspelt one fails to compile. Each key is
 * spelled exactly like its constant; the class has no methods and no state that changes.
 */
#pragma once
// The title's own pictures (title, credits, the speaking characters, the books), per theme.

#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"

namespace kivora::lumenfind {

class ChangeableAssets {
public:
    // A compile-time constant, so it is ready before the inline objects below are initialised with
    // it.
    static constexpr const char* BUNDLE = "changeable_assets";

    static inline const mobile::EmbeddedAsset TITLE{BUNDLE, "TITLE"};
    static inline const mobile::EmbeddedAsset CHAPTER_SELECT_TITLE{BUNDLE, "CHAPTER_SELECT_TITLE"};
    static inline const mobile::EmbeddedAsset CREDITS_TEXT{BUNDLE, "CREDITS_TEXT"};
    static inline const mobile::EmbeddedAsset DIALOGUE_NPC{BUNDLE, "DIALOGUE_NPC"};
    static inline const mobile::EmbeddedAsset PROMO_DIALOGUE_NPC_ONE{BUNDLE, "PROMO_DIALOGUE_NPC_ONE"};
    static inline const mobile::EmbeddedAsset PROMO_DIALOGUE_NPC_TWO{BUNDLE, "PROMO_DIALOGUE_NPC_TWO"};
    static inline const mobile::EmbeddedAsset PROMO_DIALOGUE_NPC_THREE{BUNDLE, "PROMO_DIALOGUE_NPC_THREE"};
    static inline const mobile::EmbeddedAsset BOOK{BUNDLE, "BOOK"};
    static inline const mobile::EmbeddedAsset PROMO_BOOK_ONE{BUNDLE, "PROMO_BOOK_ONE"};
    static inline const mobile::EmbeddedAsset PROMO_BOOK_TWO{BUNDLE, "PROMO_BOOK_TWO"};
    static inline const mobile::EmbeddedAsset PROMO_BOOK_THREE{BUNDLE, "PROMO_BOOK_THREE"};
};

} // namespace kivora::lumenfind
