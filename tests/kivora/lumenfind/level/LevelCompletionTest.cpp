/*
 * Checks what finishing a level does: the score record, the free powerup, the saved bests and star
 * total, the unlocking of a further level, and the release of the level's memory. The scoring,
 * saving and unlocking cases go through play(), which finds the object of a one-object level,
 * plants a clock and score value, and then lets time pass until completion reports through the
 * fixture's result. Saved values are read back with stored(). Beans and store outlive the rows of
 * a table, so rows that depend on them reset them first.
 */
#include "LevelTestSupport.h"

#include "kivora/lumenfind/beans/LevelProgressEntry.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/constants/LevelConstants.h"

using namespace kivora::lumenfind;

namespace {

class LevelCompletionTest : public LevelFixture {
protected:
    // Levels 1 to 18 in every mode, each with one object; 1 to 3 and 16 to 18 open.
    void makeCatalogue() {
        // The lists are emptied first, so a table can rebuild the catalogue for each row without
        // piling up duplicates. All three lock flags are set on every record, whatever its own
        // mode, which lets a test see exactly which record and flag an unlock touched.
        for (int mode = 0; mode < 3; ++mode) {
            levelList->lists[mode].clear();
            for (int id = 1; id <= 18; ++id) {
                auto record = makeRecord(1, mode, 240, id);
                bool locked = id >= 4 && id <= 15;
                record->setLockedImageMode(locked);
                record->setLockedWordMode(locked);
                record->setLockedLetterMode(locked);
                levelList->lists[mode].push_back(record);
            }
        }
    }
    // Plays the level's one object with the given clock and points at the moment of the find.
    ScoreRecord play(const std::shared_ptr<ILevelData>& record, int secondsLeft, int points,
                     double random = 0) {
        auto level = start(record);
        level->setRandomSource([random] { return random; });
        // Holding the clock keeps the 1200 ms below from taking a second off the planted time. One
        // second matters to the scoring: 121 s left of 240 earns three stars and 120 s earns two.
        level->pause();
        EXPECT_TRUE(level->checkHit(10, 10).has_value());
        // The hit adds points of its own, so the score is overwritten after it. Completion is
        // still pending here and reads both planted values once the clock has advanced.
        level->setScore(points);
        level->setTimeCurrent(secondsLeft * 1000);
        // With the earlier result dropped, the record returned can only come from this completion.
        result.reset();
        clock->advance(1200);
        EXPECT_TRUE(result.has_value());
        // Completion leaves the level active, so it has to be ended by hand before the same record
        // can be played again.
        level->destroy();
        return result.value_or(ScoreRecord{});
    }
    static nlohmann::json stored(const std::string& key) {
        // Closing the open stores first makes the lookup see what was really saved, not an
        // instance still in memory. An absent key gives a null value, which the tests use to show
        // that nothing was written.
        platform::LocalStore::closeAll();
        auto* value = platform::LocalStore::open(GlobalConstants::SO_LOCAL)->get(key);
        return value ? *value : nlohmann::json();
    }
};

TEST_F(LevelCompletionTest, ResultTable) {
    const struct {
        int secondsLeft, points;
        ScoreRecord expected;
    } cases[] = {
        {150, 1500, {600, 1400, 3500, 3, "Freeze Powerup!"}},
        {121, 0, {484, 1400, 1884, 3, "Freeze Powerup!"}},
        {120, 1500, {480, 1400, 3380, 2, std::nullopt}},
        {61, 100, {244, 1400, 1744, 2, std::nullopt}},
        {60, 1500, {240, 1400, 3140, 1, std::nullopt}},
        {0, 700, {0, 1400, 2100, 1, std::nullopt}},
        {-5, 700, {0, 1400, 2100, 1, std::nullopt}},
    };
    // Four points per second left plus 1400 for this level plus the points played: 150 s gives 600
    // + 1400 + 1500 = 3500. Three stars need more than half of the 240 s and two need more than a
    // quarter, so exactly 120 s and exactly 60 s fall to the lower count. A clock below zero
    // counts as zero. The powerup comes with three stars only.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.secondsLeft << " s left");
        EXPECT_EQ(play(makeRecord(1, LevelConstants::MODE_IMAGE, 240, 7), c.secondsLeft, c.points),
                  c.expected);
    }
}

TEST_F(LevelCompletionTest, RandomPowerupPick) {
    const struct {
        double r;
        const char* name;
        int freeze, hint, locator;
    } cases[] = {
        {0.0, "Freeze Powerup!", 2, 1, 1},    {0.3344, "Freeze Powerup!", 2, 1, 1},
        {0.3345, "Reveal Powerup!", 1, 2, 1}, {0.6688, "Reveal Powerup!", 1, 2, 1},
        {0.6689, "Locate Powerup!", 1, 1, 2}, {0.9999, "Locate Powerup!", 1, 1, 2},
    };
    // The rows sit on both sides of the two switching points. They are not exact thirds: 0.3344 is
    // above one third and still picks the first powerup.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        // The powerup bean is shared by all rows, so the amounts go back to 1 and exactly one of
        // them must end at 2.
        powerups->setFreezeAmount(1);
        powerups->setInstaHintAmount(1);
        powerups->setObjectLocatorAmount(1);
        auto r = play(makeRecord(1, LevelConstants::MODE_IMAGE, 240, 7), 200, 0, c.r);
        EXPECT_EQ(r.randomPowerupName, std::optional<std::string>(c.name));
        EXPECT_EQ(powerups->freezeAmount(), c.freeze);
        EXPECT_EQ(powerups->instaHintAmount(), c.hint);
        EXPECT_EQ(powerups->objectLocatorAmount(), c.locator);
    }
    // The last row picked the locator, so its raised amount is the one expected in the store.
    EXPECT_EQ(stored("powerupData")["objectLocatorAmount"], 2);
}

// One record is played three times, so its bests carry over. The total grows by the gain over the
// old best, not by the stars of the play: 10 + 1 = 11, then three stars over one add 2 and give
// 13.
TEST_F(LevelCompletionTest, BestsAndTheStarTotal) {
    auto record = makeRecord(1, LevelConstants::MODE_IMAGE, 240, 7);
    gameData->setStarsEarned(10);
    play(record, 60, 0); // one star
    EXPECT_EQ(gameData->starsEarned(), 11);
    play(record, 200, 5000); // three stars
    EXPECT_EQ(gameData->starsEarned(), 13);
    EXPECT_EQ(record->starsEarnedHighest(), 3);
    const int best = record->scoreHighest();
    play(record, 100, 0); // worse: bests stay, the entry is written again
    EXPECT_EQ(record->scoreHighest(), best);
    EXPECT_EQ(record->starsEarnedHighest(), 3);
    EXPECT_EQ(gameData->starsEarned(), 13);
    // The entry is keyed by level id, and inside it the bests are keyed by mode.
    EXPECT_EQ(stored("7")["0"], (nlohmann::json{{"starsEarnedHighest", 3}, {"scoreHighest", best}}));
}

TEST_F(LevelCompletionTest, UnlockRule) {
    const struct {
        const char* name;
        int completed, mode;
        std::vector<int> alreadyOpen;
        int unlocked; // 0: nothing
    } cases[] = {
        {"next level", 3, 0, {}, 4},
        {"skips open levels", 3, 1, {4}, 5},
        {"replay opens one more", 1, 2, {4, 5, 6}, 7},
        {"last story level", 15, 0, {}, 0},
        {"promotional level", 16, 1, {}, 0},
        {"nothing left to open", 14, 0, {15}, 0},
    };
    // The search runs forward from the completed level and opens the first one still locked in
    // that mode: after level 1 with 4, 5 and 6 open, it reaches 7. It doesn't wrap round, so
    // completing 14 with 15 open opens nothing although 4 to 13 are locked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeCatalogue();
        // Entries saved by the previous row would break the checks below that expect no entry at
        // all.
        platform::LocalStore::open(GlobalConstants::SO_LOCAL)->data()->clear();
        for (int id : c.alreadyOpen) {
            auto r = levelList->getLevelData(id, c.mode);
            r->setLockedImageMode(false);
            r->setLockedWordMode(false);
            r->setLockedLetterMode(false);
        }
        play(levelList->getLevelData(c.completed, c.mode), 200, 0);
        for (int id = 4; id <= 15; ++id) {
            // The ids start at 4, so an unlocked value of 0 matches none of them.
            bool open = id == c.unlocked ||
                        std::find(c.alreadyOpen.begin(), c.alreadyOpen.end(), id) != c.alreadyOpen.end();
            const char* key = LevelProgressEntry::lockKey(c.mode);
            for (int mode = 0; mode < 3; ++mode) {
                auto r = levelList->getLevelData(id, mode);
                bool locked = mode == 0   ? r->lockedImageMode()
                              : mode == 1 ? r->lockedWordMode()
                                          : r->lockedLetterMode();
                // Only the played mode's record and lock change.
                bool expectOpen = mode == c.mode && open;
                EXPECT_EQ(locked, !expectOpen) << "level " << id << " mode " << mode;
            }
            // Levels opened by the row's setup were changed in memory only and must have no entry.
            // The completed level is left out of the check because it saves its own bests.
            auto entry = stored(std::to_string(id));
            if (id == c.unlocked) {
                EXPECT_EQ(entry, (nlohmann::json{{key, false}})) << id;
            } else if (id != c.completed) {
                EXPECT_TRUE(entry.is_null()) << id;
            }
        }
    }
}

TEST_F(LevelCompletionTest, EntryKeepsOtherKeys) {
    makeCatalogue();
    auto store = platform::LocalStore::open(GlobalConstants::SO_LOCAL);
    // Level 2 already holds another mode's bests and a key the game doesn't write here, so
    // replacing an entry instead of merging into it would show.
    store->set("2", {{"lockedImageMode", false},
                     {"0", {{"starsEarnedHighest", 2}, {"scoreHighest", 900}}},
                     {"custom", 1}});
    store->set("4", {{"lockedImageMode", true}, {"2", {{"starsEarnedHighest", 1}, {"scoreHighest", 5}}}});
    ASSERT_TRUE(store->flush());
    auto record = levelList->getLevelData(2, LevelConstants::MODE_WORD);
    play(record, 200, 0);
    EXPECT_EQ(stored("2"),
              (nlohmann::json{{"lockedImageMode", false},
                              {"lockedWordMode", false},
                              {"custom", 1},
                              {"0", {{"starsEarnedHighest", 2}, {"scoreHighest", 900}}},
                              {"1", {{"starsEarnedHighest", 3}, {"scoreHighest", record->scoreHighest()}}}}));
    // Level 3 is open in the catalogue, so 4 is the one unlocked. Its entry gains the word lock,
    // while the image lock and the bests of mode 2 stay.
    EXPECT_EQ(stored("4"), (nlohmann::json{{"lockedImageMode", true},
                                           {"lockedWordMode", false},
                                           {"2", {{"starsEarnedHighest", 1}, {"scoreHighest", 5}}}}));
}

// Losing the store must cost only the saving: the result, the bests and the next level's lock
// still change in memory.
TEST_F(LevelCompletionTest, StoreWithoutDataStillReportsAndUnlocksInMemory) {
    makeCatalogue();
    platform::LocalStore::open(GlobalConstants::SO_LOCAL)->setUnavailable(true);
    auto r = play(levelList->getLevelData(3, LevelConstants::MODE_IMAGE), 200, 100);
    EXPECT_EQ(r.starsEarned, 3);
    EXPECT_FALSE(levelList->getLevelData(4, LevelConstants::MODE_IMAGE)->lockedImageMode());
    EXPECT_EQ(levelList->getLevelData(3, LevelConstants::MODE_IMAGE)->starsEarnedHighest(), 3);
}

TEST_F(LevelCompletionTest, CompleteStopsTheClockAndReportsOnce) {
    auto record = makeRecord(2, LevelConstants::MODE_LETTER, 240, 2);
    auto level = start(record);
    level->checkHit(10, 10);
    level->checkHit(110, 10);
    // Both finds run out within this one step, and the level must still complete once.
    clock->advance(1200);
    EXPECT_EQ(count(levelEvents, LevelEvent::LEVEL_COMPLETE), 1);
    EXPECT_FALSE(level->clockRunning());
    EXPECT_TRUE(level->active()); // until the play screen destroys it
    const int left = level->timeCurrent();
    // A second call on a completed level must neither report again nor restart the clock.
    level->complete();
    ticks(5);
    EXPECT_EQ(count(levelEvents, LevelEvent::LEVEL_COMPLETE), 1);
    EXPECT_EQ(level->timeCurrent(), left);
}

TEST_F(LevelCompletionTest, ACurrentLevelIsFreedWithTheBeansThatKnowIt) {
    // The game data keeps the current level and the real catalogue keeps the game data: the level's
    // own links to them must not keep the group alive once the context and the play are let go.
    std::weak_ptr<Level> weakLevel;
    std::weak_ptr<GameData> weakData;
    std::weak_ptr<LevelList> weakList;
    {
        // A context of its own is needed, because the fixture keeps its beans in members. Here the
        // locals of this block are the last owners. Neither destroy nor tearDown is called, so the
        // group has to come apart just by being let go.
        auto beans = std::make_shared<platform::BeanContext>();
        beans->build({{"gameData", [] { return std::make_shared<GameData>(); }},
                      {"powerupData", [] { return std::make_shared<PowerupData>(); }},
                      {PlayerProgress::BEAN_ID, [] { return std::make_shared<PlayerProgress>(); }},
                      {"levelList", [] { return std::make_shared<LevelList>(); }}});
        auto data = beans->get<GameData>();
        auto record = makeRecord(2);
        auto level = std::make_shared<Level>(record);
        data->setCurrentLevelData(record);
        data->setCurrentLevel(level);
        beans->setUp(level);
        auto area = std::make_shared<FakeScene>();
        level->initWithScene(area);
        area->deliverBackground(1000, 600);
        clock->advance(0);
        ASSERT_TRUE(level->active());
        weakLevel = level;
        weakData = data;
        weakList = beans->get<LevelList>();
    }
    EXPECT_TRUE(weakLevel.expired());
    EXPECT_TRUE(weakData.expired());
    EXPECT_TRUE(weakList.expired());
}

} // namespace
