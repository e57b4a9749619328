/*
 * Counts the helps used in one play, decides when the too-hard popup is due, and leaves marks for
 * other code in LMFGlobals. Changes to the help count go through setUsed(), which keeps the member
 * and its global copy equal; until start() runs, the global may still hold an earlier play's
 * count.
 */
#include "kivora/lumenfind/level/PlayState.h"

#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"

#include <limits>

namespace kivora::lumenfind {

void PlayState::start() {
    m_easyTimer = 0;
    setUsed(0);
}

void PlayState::recordUse() {
    setUsed(m_used + 1);
}

void PlayState::setUsed(int used) {
    m_used = used;
    LMFGlobals::s_usedPowerUps = used;
}

// Only word-mode ticks at exactly two helps count. The fifth returns true and moves the count to
// 3, so later ticks fail the first test. A third help before then also silences the rule until
// start().
bool PlayState::tooHardDueAtTick(bool wordMode) {
    if (m_used != USES_FOR_TOO_HARD || !wordMode) return false;
    ++m_easyTimer;
    if (m_easyTimer != TICKS_FOR_TOO_HARD) return false;
    setUsed(USES_AFTER_TOO_HARD);
    return true;
}

int PlayState::countOf(const std::string& id) const {
    if (!m_counts) return 0;
    if (id == PowerupInfo::FREEZE_TIME) return m_counts->freezeAmount();
    if (id == PowerupInfo::INSTANT_HINT) return m_counts->instaHintAmount();
    if (id == PowerupInfo::OBJECT_LOCATOR) return m_counts->objectLocatorAmount();
    return 0;
}

void PlayState::spend(const std::string& id) {
    if (!m_counts) return;
    if (id == PowerupInfo::FREEZE_TIME)
        m_counts->setFreezeAmount(m_counts->freezeAmount() - 1);
    else if (id == PowerupInfo::INSTANT_HINT)
        m_counts->setInstaHintAmount(m_counts->instaHintAmount() - 1);
    else if (id == PowerupInfo::OBJECT_LOCATOR)
        m_counts->setObjectLocatorAmount(m_counts->objectLocatorAmount() - 1);
}

void PlayState::notePressed(const std::string& id) {
    LMFGlobals::clickedPowerupId = id;
}

bool PlayState::takeVideoReward() {
    if (!LMFGlobals::adsVungle) return false;
    LMFGlobals::adsVungle = false;
    return true;
}

void PlayState::showFoundWord(const std::string& word) {
    LMFGlobals::PoppingWord = word;
}

void PlayState::end() {
    // NaN means no position; it is unequal even to itself, so readers must test with isnan.
    LMFGlobals::comboPlayheadTime = std::numeric_limits<double>::quiet_NaN();
}

} // namespace kivora::lumenfind
