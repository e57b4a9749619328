#pragma once
// Names and texts shared across the game: the local store, its tutorial key, the magnifier
// instruction and the promotion-end states.

namespace kivora::lumenfind {

class GlobalConstants {
public:
    static constexpr const char* SO_LOCAL = "lmfLocal";
    static constexpr const char* TUTORIAL_ID = "tutorialShown";
    static constexpr const char* ZOOM_INSTRUCTION =
        "Get a closer look with the magnifying glass!\n Use your finger to move the magnifying glass "
        "around.\n If you find an object, you can touch it through the glass.";
    static constexpr const char* PROMO_STATE_PLAY_FULL = "state_play_full";
    static constexpr const char* PROMO_STATE_TRY_SPECIAL = "state_try_speial";
};

} // namespace kivora::lumenfind
