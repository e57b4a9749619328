#pragma once
// The game's own sounds that the code names, by id: a misspelt name does not build. Each name is the
// sound's key in the bundle "sounds"; sounds named by data (level narrations, addresses) stay text.

namespace kivora::lumenfind {

enum class SoundName {
    Click,
    Whoosh,
    ButtonEffect2,
    Locked,
    Tik,
    Tok,
    ScoreTick,
    Found,
    Hint,
    Fail,
    LevelFailed,
    Victory,
    Theme,
};

// The sound's key in the bundle "sounds"; every id has one.
constexpr const char* nameOf(SoundName sound) {
    switch (sound) {
    case SoundName::Click:
        return "click";
    case SoundName::Whoosh:
        return "whoosh";
    case SoundName::ButtonEffect2:
        return "button_effect2";
    case SoundName::Locked:
        return "locked";
    case SoundName::Tik:
        return "tik";
    case SoundName::Tok:
        return "tok";
    case SoundName::ScoreTick:
        return "scoretick";
    case SoundName::Found:
        return "found";
    case SoundName::Hint:
        return "hint";
    case SoundName::Fail:
        return "fail";
    case SoundName::LevelFailed:
        return "level_failed";
    case SoundName::Victory:
        return "victory";
    case SoundName::Theme:
        return "theme";
    }
    return nullptr;
}

} // namespace kivora::lumenfind
