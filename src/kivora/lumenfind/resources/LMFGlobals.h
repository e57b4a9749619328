#pragma once
// Flags that live for one run and the edition switches this build is made with.

#include <limits>
#include <string>

namespace kivora::lumenfind {

class PlayState;

class LMFGlobals {
    // Written only by the running play's state, which owns the count.
    static inline int s_usedPowerUps = 0;
    friend class PlayState;

public:
    // Run-time flags, back to these values at each launch.
    static inline bool isFirstTimeUser = false;
    static inline bool restoredFromBackground = false;
    static inline bool tutorialShown = false;
    static inline int currentPromoNum = 1;
    static inline std::string gameViewSkin;     // empty: unset
    static inline std::string clickedPowerupId; // empty: unset, or the offer came from the idle check
    static inline bool adsVungle = false;
    // Helps used in the running play, as its play state counts them (read-only here).
    static inline const int& used_power_ups = s_usedPowerUps;
    static inline double comboPlayheadTime = std::numeric_limits<double>::quiet_NaN();
    static inline std::string PoppingWord;

    // Edition switches.
    static constexpr bool adsEnabled = true;
    static constexpr bool rewardsEnabled = true;
    static constexpr bool juniorEnabled = false;
    static constexpr bool ZRVQEnabled = false;

    // Edition settings.
    static constexpr const char* storeFamily = "android"; // or "kindle", "nook"
    static constexpr bool bannerEnabled = false;
    static constexpr bool betweenLevelAdsEnabled = false;
    static constexpr bool bookButtonEnabled = false;
    static constexpr bool wordPopupEnabled = false;
    static constexpr bool hintForVideoEnabled = false;
    static constexpr bool doubleLevelTimes = false;
    // The first-run power-up grant ("3", "1/level", "2/unlocked level"); empty grants nothing.
    static constexpr const char* initialPowerups = "";

    // Puts every run-time flag back to its launch value (tests; a new run in the same process).
    static void reset() {
        isFirstTimeUser = false;
        restoredFromBackground = false;
        tutorialShown = false;
        currentPromoNum = 1;
        gameViewSkin.clear();
        clickedPowerupId.clear();
        adsVungle = false;
        s_usedPowerUps = 0;
        comboPlayheadTime = std::numeric_limits<double>::quiet_NaN();
        PoppingWord.clear();
    }
};

} // namespace kivora::lumenfind
