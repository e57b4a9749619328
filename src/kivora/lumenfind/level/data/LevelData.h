/*
 * Keeps the fixed description of a level in one mode together with the state that changes around a
 * play: bests, locks, the objects and the set being sought. The description is set by the
 * constructor and has no setters. Of the setters, only setObjects and setCurrentSet send events;
 * the others store silently, so code that shows a score or a lock has to read it again after a
 * change.
 */
#pragma once
// The level record the catalogue builds once per run for one level and mode.

#include "kivora/lumenfind/level/data/ILevelData.h"

#include <optional>
#include <string>
#include <vector>

namespace kivora::lumenfind {

class LevelData : public ILevelData {
public:
    static constexpr int POINTS_CORRECT = 100;
    // Negative in itself, so adding it lowers a score: 250 + -10 gives 240.
    static constexpr int POINTS_WRONG = -10;

    // Empty name or narration name reads as the id; timeSeconds is turned into milliseconds; a
    // missing skin state takes the bundle's default.
    LevelData(int id, int mode, std::string displayName, std::string backgroundSrc, std::string soundSrc,
              int timeSeconds, std::optional<std::vector<std::string>> intro = std::nullopt,
              bool lockedImageMode = false, bool lockedWordMode = false, bool lockedLetterMode = false,
              bool isPromo = false, std::optional<std::string> skinState = std::nullopt);

    int id() const override { return m_id; }
    const std::string& displayName() const override { return m_displayName; }
    const std::string& backgroundSrc() const override { return m_backgroundSrc; }
    const std::string& soundSrc() const override { return m_soundSrc; }
    bool isPromo() const override { return m_isPromo; }
    const std::string& skinState() const override { return m_skinState; }
    int mode() const override { return m_mode; }
    int pointsCorrect() const override { return POINTS_CORRECT; }
    int pointsWrong() const override { return POINTS_WRONG; }
    const std::string& levelName() const override { return m_levelName; }
    // In milliseconds, unlike the constructor's argument.
    int timeTotal() const override { return m_timeTotal; }

    // Refers to the record's own list, so a later setObjects changes what a held reference shows;
    // copy the list to keep the old one.
    const HiddenObjectList& objects() const override { return m_objects; }
    void setObjects(HiddenObjectList objects) override;
    // Test the optional before reading the list, since it can be null as well as empty.
    const std::optional<HiddenObjectList>& currentSet() const override { return m_currentSet; }
    void setCurrentSet(std::optional<HiddenObjectList> set) override;
    void setCurrentSetSlot(std::size_t index, std::shared_ptr<IHiddenObject> object) override;

    const std::optional<std::vector<std::string>>& intro() const override { return m_intro; }

    int scoreHighest() const override { return m_scoreHighest; }
    // Stores whatever it is given, even a lower score; comparing with the old best is up to the
    // caller.
    void setScoreHighest(int value) override { m_scoreHighest = value; }
    int starsEarnedHighest() const override { return m_starsEarnedHighest; }
    void setStarsEarnedHighest(int value) override { m_starsEarnedHighest = value; }
    // The three locks are independent of mode(): a record of mode 1 still carries the image and
    // letter locks, and LevelProgressEntry::lockedIn picks one by mode number.
    bool lockedImageMode() const override { return m_lockedImageMode; }
    void setLockedImageMode(bool value) override { m_lockedImageMode = value; }
    bool lockedWordMode() const override { return m_lockedWordMode; }
    void setLockedWordMode(bool value) override { m_lockedWordMode = value; }
    bool lockedLetterMode() const override { return m_lockedLetterMode; }
    void setLockedLetterMode(bool value) override { m_lockedLetterMode = value; }
    int promoNum() const override { return m_promoNum; }
    void setPromoNum(int value) override { m_promoNum = value; }
    bool fakeButtonForComingSoon() const override { return m_fakeButtonForComingSoon; }
    void setFakeButtonForComingSoon(bool value) override { m_fakeButtonForComingSoon = value; }

    std::shared_ptr<ILevelData> clone() const override;
    void resetValues() override {}

    // The play screen's layout state named by the bundle "assets" (what a record without one gets).
    static std::string defaultSkinState();

private:
    int m_id;
    int m_mode;
    // Not empty after construction: id 7 without a name reads "7". The same holds for m_soundSrc.
    std::string m_displayName;
    std::string m_backgroundSrc;
    std::string m_soundSrc;
    // Kept beside the milliseconds because clone() feeds it back to the constructor.
    int m_timeSeconds;
    // Computed in int, so with 32 bits a time above 2147483 seconds would overflow.
    int m_timeTotal;
    std::optional<std::vector<std::string>> m_intro;
    bool m_lockedImageMode;
    bool m_lockedWordMode;
    bool m_lockedLetterMode;
    bool m_isPromo;
    std::string m_skinState;
    std::string m_levelName;
    // Stays -1 until setPromoNum is called.
    int m_promoNum = -1;
    int m_scoreHighest = 0;
    int m_starsEarnedHighest = 0;
    bool m_fakeButtonForComingSoon = false;
    HiddenObjectList m_objects;
    // Starts as an empty list rather than null, so a record not yet played differs from one whose
    // play has ended.
    std::optional<HiddenObjectList> m_currentSet = HiddenObjectList{};
};

} // namespace kivora::lumenfind
