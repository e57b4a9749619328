/*
 * Keeps levels' results, the instruction flag and the first-launch date as separate keys of one
 * local store of JSON values. Each method opens the store for itself and touches its keys only
 * when the store gives data; otherwise reads answer with nothing and writes leave everything as it
 * was. A level entry is changed by copying it, editing the copy and setting it back. Setting a key
 * and flushing are separate steps, and the install date waits for a later flush.
 */
#include "kivora/lumenfind/beans/PlayerProgress.h"

#include "kivora/lumenfind/beans/LevelProgressEntry.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/log/Log.h"
#include "platform/store/LocalStore.h"

#include <memory>

namespace kivora::lumenfind {

namespace {

std::shared_ptr<platform::LocalStore> openStore() {
    return platform::LocalStore::open(GlobalConstants::SO_LOCAL);
}

// The entry to write into: the stored one, or a new one when there is none or it is broken.
nlohmann::json entryOf(platform::LocalStore& store, const std::string& key) {
    // The entry is returned as a copy, so edits reach the store only when the caller sets it back.
    const nlohmann::json* stored = store.get(key);
    if (stored && stored->is_object()) return *stored;
    // A stored null counts as no entry and is replaced silently; a number, text or array is logged
    // first.
    if (stored && !stored->is_null())
        platform::Log::warning("level", "stored progress of level " + key + " is not an object; replaced");
    return nlohmann::json::object();
}

} // namespace

// With nothing stored, the run's flag keeps the value it already has.
void PlayerProgress::postConstruct() {
    if (auto shown = tutorialShown()) LMFGlobals::tutorialShown = *shown;
}

std::optional<nlohmann::json> PlayerProgress::levelEntry(int levelId) const {
    auto store = openStore();
    if (!store->data()) return std::nullopt;
    const nlohmann::json* stored = store->get(LevelProgressEntry::storeKey(levelId));
    if (!stored) return std::nullopt;
    return *stored;
}

// Example: level 4 played in mode 1 with bests of 3 stars and 900 points, opening level 5. Entry
// "4" gets "1": {starsEarnedHighest 3, scoreHighest 900} and lockedWordMode false; entry "5" gets
// lockedWordMode false only.
IPlayerProgress::SaveOutcome PlayerProgress::saveCompletedPlay(const CompletedPlay& play) {
    const char* lockKey = LevelProgressEntry::lockKey(play.mode);
    auto store = openStore();
    // Both checks come before the first write, so an unknown mode cannot leave a half-written
    // entry.
    if (!store->data() || !lockKey) return SaveOutcome::NoStore;

    const std::string key = LevelProgressEntry::storeKey(play.levelId);
    nlohmann::json entry = entryOf(*store, key);
    // The mode's object is replaced without comparing it with the stored one, so the caller must
    // pass the bests, not just this play's result.
    entry[std::to_string(play.mode)] = {{LevelProgressEntry::STARS_EARNED_HIGHEST, play.starsEarnedHighest},
                                        {LevelProgressEntry::SCORE_HIGHEST, play.scoreHighest}};
    entry[lockKey] = false;
    store->set(key, std::move(entry));

    if (play.unlockedLevelId) {
        const std::string nextKey = LevelProgressEntry::storeKey(*play.unlockedLevelId);
        nlohmann::json next = entryOf(*store, nextKey);
        next[lockKey] = false;
        store->set(nextKey, std::move(next));
    }
    return store->flush() ? SaveOutcome::Saved : SaveOutcome::NotWritten;
}

std::optional<bool> PlayerProgress::tutorialShown() const {
    auto store = openStore();
    if (!store->data() || !store->has(GlobalConstants::TUTORIAL_ID)) return std::nullopt;
    const nlohmann::json* value = store->get(GlobalConstants::TUTORIAL_ID);
    // A stored value of another type gives false, which differs from the empty answer above for a
    // missing key.
    return value && value->is_boolean() && value->get<bool>();
}

void PlayerProgress::setTutorialShown() {
    auto store = openStore();
    if (!store->data()) return;
    store->set(GlobalConstants::TUTORIAL_ID, true);
    store->flush();
}

std::optional<std::string> PlayerProgress::installDate() const {
    auto store = openStore();
    if (!store->data()) return std::nullopt;
    const nlohmann::json* value = store->get(INSTALL_DATE_KEY);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

bool PlayerProgress::storeInstallDateOnce(const std::string& date) {
    auto store = openStore();
    // False covers a store without data too, so it does not prove an earlier launch.
    if (!store->data() || store->has(INSTALL_DATE_KEY)) return false;
    store->set(INSTALL_DATE_KEY, date);
    return true;
}

} // namespace kivora::lumenfind
