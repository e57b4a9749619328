#pragma once
// The player's progress in the local store "lmfLocal": each level's bests and locks, the magnifier
// instruction seen, and the date of the first launch. Nothing else reads or writes these keys.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kivora::lumenfind {

// What one completed play leaves in the store.
struct CompletedPlay {
    int levelId = 0;
    int mode = 0;
    // The record's bests after this play.
    int starsEarnedHighest = 0;
    int scoreHighest = 0;
    // The level of the same mode that this play opened, if any.
    std::optional<int> unlockedLevelId;
};

class IPlayerProgress {
public:
    enum class SaveOutcome {
        Saved,
        // The store gives no data, or the mode has no lock key: nothing was written.
        NoStore,
        // The entries were set but could not reach storage.
        NotWritten,
    };

    virtual ~IPlayerProgress() = default;

    // The stored entry of a level as it stands (any JSON value); none without a store or an entry.
    virtual std::optional<nlohmann::json> levelEntry(int levelId) const = 0;
    // Writes the played level's bests and its lock of the mode, then the lock of the opened level,
    // keeping every other key of both entries; one flush after both writes.
    virtual SaveOutcome saveCompletedPlay(const CompletedPlay& play) = 0;

    // Whether the magnifier instruction was stored as seen (a value that is not a Boolean reads as
    // false); none when nothing is stored.
    virtual std::optional<bool> tutorialShown() const = 0;
    virtual void setTutorialShown() = 0;

    // The first launch's date as stored (text); none when it is missing or not text.
    virtual std::optional<std::string> installDate() const = 0;
    // Stores the date when none is stored yet, without a flush (it goes with the store's next one).
    // True when this is the first launch, so the date was stored now.
    virtual bool storeInstallDateOnce(const std::string& date) = 0;
};

} // namespace kivora::lumenfind
