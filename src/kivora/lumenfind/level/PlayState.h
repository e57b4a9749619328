#pragma once
// What one play keeps besides its clock and its objects: the helps the player used in it and the
// too-hard rule that reads them, the spending of the power-up counts, and every mark the play leaves
// in the process-wide flags (the screens and popups read them there). Its level owns it, so a new
// play starts with a fresh one.

#include <memory>
#include <string>

namespace kivora::lumenfind {

class PowerupData;

class PlayState {
public:
    // The too-hard popup is for the player who needed exactly this many helps in a word play.
    static constexpr int USES_FOR_TOO_HARD = 2;
    static constexpr int TICKS_FOR_TOO_HARD = 5;
    // Set once the popup has been offered, so that it comes once a play.
    static constexpr int USES_AFTER_TOO_HARD = 3;

    void setPowerupData(std::shared_ptr<PowerupData> counts) { m_counts = std::move(counts); }

    // The play is ready: no helps used yet, and the too-hard count starts again.
    void start();

    // Free hints and power-ups the player started in this play.
    int usedPowerUps() const { return m_used; }
    void recordUse();
    // Ticks counted towards the too-hard popup.
    int easyTimer() const { return m_easyTimer; }
    // One running tick of the too-hard rule: true at the tick at which the popup is due.
    bool tooHardDueAtTick(bool wordMode);

    // The count left of that power-up (0 for an unknown id).
    int countOf(const std::string& id) const;
    // One of that power-up is used up; the new count is stored at once.
    void spend(const std::string& id);

    // The power-up the player pressed last (the offer chooses its text by it); "" when the offer
    // comes from the idle check.
    void notePressed(const std::string& id);
    // A reward watched meanwhile is taken: true once per watched video.
    bool takeVideoReward();
    // The word of a find, for the found-word popup.
    void showFoundWord(const std::string& word);
    // The play is over: the combo bar keeps no saved position for the next one.
    void end();

private:
    void setUsed(int used);

    std::shared_ptr<PowerupData> m_counts;
    int m_used = 0;
    int m_easyTimer = 0;
};

} // namespace kivora::lumenfind
