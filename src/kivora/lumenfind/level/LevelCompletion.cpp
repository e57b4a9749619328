// The end of a play: the result record, the raised bests, the unlock and the saved progress.

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/beans/IPlayerProgress.h"
#include "kivora/lumenfind/beans/LevelProgressEntry.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

namespace {

// Points for one whole second of the time still on the clock.
constexpr int TIME_BONUS_PER_SECOND = 4;
constexpr int LEVEL_BONUS_PER_LEVEL = 200;
// Stands in for the ratio when the clock is at zero, where a division is impossible; being above 4
// it leads to one star.
constexpr double NO_TIME_RATIO = 5;

} // namespace

// Stars come from the total time divided by the time left: 60000 with 40000 left gives 1.5 and
// three stars, 20000 left gives 3 and two stars, exactly half left gives 2 and so two stars.
ScoreRecord Level::computeResult() const {
    ScoreRecord result;
    const int t = m_timeCurrent;
    const double ratio = t > 0 ? static_cast<double>(timeTotal()) / t : NO_TIME_RATIO;
    // The product is widened because four times a large millisecond count can pass the int range;
    // dividing last keeps part seconds, so 1500 gives 6 points.
    result.timeBonus = t > 0 ? static_cast<int>(static_cast<long long>(TIME_BONUS_PER_SECOND) * t / 1000) : 0;
    result.levelBonus = m_data->id() * LEVEL_BONUS_PER_LEVEL;
    result.score = result.timeBonus + result.levelBonus + m_score;
    result.starsEarned = ratio < 2 ? 3 : ratio < 4 ? 2 : 1;
    return result;
}

void Level::raiseBests(const ScoreRecord& result) {
    if (result.score > m_data->scoreHighest()) m_data->setScoreHighest(result.score);
    if (result.starsEarned > m_data->starsEarnedHighest()) {
        // The game's total grows by the difference only: a best rising from 1 to 3 adds 2. The old
        // best is read here, so it must be overwritten afterwards.
        if (auto gameData = m_gameData.lock())
            gameData->setStarsEarned(gameData->starsEarned() + result.starsEarned -
                                     m_data->starsEarnedHighest());
        m_data->setStarsEarnedHighest(result.starsEarned);
    }
}

void Level::grantRandomPowerup(ScoreRecord& result) {
    if (result.starsEarned != 3) return;
    // A draw of 0.5 gives 1.495 and so 1; the clamp keeps k within the three choices even if a
    // replaced source returns 1 or more.
    const int k = std::clamp(static_cast<int>(std::floor(m_random() * 2.99)), 0, 2);
    if (k == 0) {
        if (m_powerupData) m_powerupData->setFreezeAmount(m_powerupData->freezeAmount() + 1);
        result.randomPowerupName = PowerupInfo::FREEZE_NAME;
    } else if (k == 1) {
        if (m_powerupData) m_powerupData->setInstaHintAmount(m_powerupData->instaHintAmount() + 1);
        result.randomPowerupName = PowerupInfo::INSTA_HINT_NAME;
    } else {
        if (m_powerupData) m_powerupData->setObjectLocatorAmount(m_powerupData->objectLocatorAmount() + 1);
        result.randomPowerupName = PowerupInfo::OBJECT_LOCATOR_NAME;
    }
}

void Level::saveProgress() {
    const int mode = m_data->mode();
    // Takes the bests from the level data, so they must already be raised for this play to count
    // in what is stored.
    CompletedPlay play{m_data->id(), mode, m_data->starsEarnedHighest(), m_data->scoreHighest(),
                       std::nullopt};

    // The next level opens in memory even when nothing can be stored, for the rest of the run.
    if (auto levelList = m_levelList.lock()) {
        // Opens the nearest later level still locked in this mode, passing over numbers without a
        // record and levels already open; unlockedLevelId stays empty if there is none.
        for (int n = m_data->id() + 1; n <= levelList->actualLevelsPerMode(); ++n) {
            auto next = levelList->getLevelData(n, mode);
            if (!next || !LevelProgressEntry::lockedIn(*next, mode)) continue;
            LevelProgressEntry::setLockedIn(*next, mode, false);
            play.unlockedLevelId = n;
            break;
        }
    }

    if (m_progress && m_progress->saveCompletedPlay(play) == IPlayerProgress::SaveOutcome::NotWritten)
        platform::Log::warning("level", "progress of " + m_data->levelName() + " could not be written");
}

} // namespace kivora::lumenfind
