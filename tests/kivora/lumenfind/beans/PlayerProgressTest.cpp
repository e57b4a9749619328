/*
 * Drives PlayerProgress against the local store and checks which keys it reads, which it writes
 * and when a write is flushed. Tests seed the store as an earlier run would have left it, call a
 * method, and compare the JSON found after a restart, where a value that was set but not flushed
 * is gone. The tutorial flag also has a copy in LMFGlobals::tutorialShown. That copy is filled by
 * postConstruct, so tests on it call postConstruct before they look.
 */
#include "kivora/lumenfind/beans/PlayerProgress.h"

#include "BeansFixture.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;

namespace {

class PlayerProgressTest : public BeansFixture {
protected:
    PlayerProgress progress;
};

TEST_F(PlayerProgressTest, FreshInstallHoldsNothing) {
    progress.postConstruct();
    EXPECT_FALSE(LMFGlobals::tutorialShown);
    // The global is a plain bool and can only say false here, while the accessor returns an empty
    // optional for a key that is absent.
    EXPECT_FALSE(progress.tutorialShown().has_value());
    EXPECT_FALSE(progress.installDate().has_value());
    EXPECT_FALSE(progress.levelEntry(1).has_value());
}

TEST_F(PlayerProgressTest, StoredTutorialFlagReadsAsABooleanAtStart) {
    const struct {
        nlohmann::json stored;
        bool shown;
    } cases[] = {
        {{{"tutorialShown", true}}, true},
        {{{"tutorialShown", false}}, false},
        // Anything that is not a Boolean reads as false.
        {{{"tutorialShown", "yes"}}, false},
        {{{"tutorialShown", 1}}, false},
        {{{"tutorialShown", nullptr}}, false},
        {{{"other", true}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        launchOver(c.stored);
        // Each row builds its own object after the launch, so postConstruct reads that row's
        // stored value and not one kept from the row before.
        PlayerProgress next;
        next.postConstruct();
        EXPECT_EQ(LMFGlobals::tutorialShown, c.shown);
    }
}

TEST_F(PlayerProgressTest, TutorialSeenSurvivesARestart) {
    progress.setTutorialShown();
    // No flush is called here, so finding the value after a restart shows that setTutorialShown
    // flushes by itself.
    EXPECT_EQ(storedAfterRestart("tutorialShown"), true);
    PlayerProgress next;
    next.postConstruct();
    EXPECT_TRUE(LMFGlobals::tutorialShown);
}

TEST_F(PlayerProgressTest, CompletedPlayKeepsOtherKeysAndOpensTheNextLevel) {
    storeBeforeLaunch({{"3",
                        {{"0", {{"starsEarnedHighest", 1}, {"scoreHighest", 900}}},
                         {"lockedImageMode", false},
                         {"lockedWordMode", true}}},
                       {"4", {{"lockedImageMode", true}, {"lockedLetterMode", false}}}});
    // The values read as level, mode, stars, score and next level: level 3 in mode 1 with 2 stars
    // and 2500 points, opening level 4. Mode 1 pairs with the key "1" and with lockedWordMode, as
    // the expected JSON shows.
    EXPECT_EQ(progress.saveCompletedPlay({3, 1, 2, 2500, 4}), IPlayerProgress::SaveOutcome::Saved);
    // The store is already clean on return, so the caller of saveCompletedPlay has nothing left to
    // flush.
    EXPECT_FALSE(store()->dirty());

    // The result of mode 0 stays as it was. lockedWordMode turns from true to false because a
    // completed play also opens its mode on the level just played.
    EXPECT_EQ(storedAfterRestart("3"),
              (nlohmann::json{{"0", {{"starsEarnedHighest", 1}, {"scoreHighest", 900}}},
                              {"1", {{"starsEarnedHighest", 2}, {"scoreHighest", 2500}}},
                              {"lockedImageMode", false},
                              {"lockedWordMode", false}}));
    // Only the lock of the played mode is added to the next level. Its image lock stays true,
    // since a word-mode play opens nothing in image mode.
    EXPECT_EQ(
        storedAfterRestart("4"),
        (nlohmann::json{{"lockedImageMode", true}, {"lockedLetterMode", false}, {"lockedWordMode", false}}));
}

TEST_F(PlayerProgressTest, MissingOrBrokenEntriesAreWrittenAfresh) {
    // A level with no entry and one whose entry is not an object, then a play that opens nothing.
    storeBeforeLaunch({{"8", "broken"}, {"7", 12}});
    // Mode 2 pairs with lockedLetterMode. The stored 12 and "broken" cannot hold fields, so both
    // are replaced by objects with just the new values.
    ASSERT_EQ(progress.saveCompletedPlay({7, 2, 3, 4100, 8}), IPlayerProgress::SaveOutcome::Saved);
    EXPECT_EQ(storedAfterRestart("7"),
              (nlohmann::json{{"2", {{"starsEarnedHighest", 3}, {"scoreHighest", 4100}}},
                              {"lockedLetterMode", false}}));
    EXPECT_EQ(storedAfterRestart("8"), (nlohmann::json{{"lockedLetterMode", false}}));

    ASSERT_EQ(progress.saveCompletedPlay({15, 0, 1, 3000, std::nullopt}),
              IPlayerProgress::SaveOutcome::Saved);
    EXPECT_EQ(storedAfterRestart("15"),
              (nlohmann::json{{"0", {{"starsEarnedHighest", 1}, {"scoreHighest", 3000}}},
                              {"lockedImageMode", false}}));
    // With no next level in the play, level 16 gets no entry. The helper reports an absent key as
    // JSON null.
    EXPECT_TRUE(storedAfterRestart("16").is_null());
}

TEST_F(PlayerProgressTest, NothingIsWrittenWithoutAStoreOrForAnUnknownMode) {
    // Mode 3 has no lock key, so the save is refused although the store is there. Neither the
    // played level 2 nor the next level 3 may be left with a half-written entry.
    EXPECT_EQ(progress.saveCompletedPlay({2, 3, 3, 100, 3}), IPlayerProgress::SaveOutcome::NoStore);
    EXPECT_FALSE(store()->has("2"));
    EXPECT_FALSE(store()->has("3"));

    // Each key read below is seeded first, so the empty results can only come from the store being
    // unavailable, not from missing data.
    storeBeforeLaunch({{"2", {{"lockedImageMode", true}}}, {"tutorialShown", true}, {"installDate", "5"}});
    store()->setUnavailable(true);
    EXPECT_EQ(progress.saveCompletedPlay({2, 0, 3, 100, 3}), IPlayerProgress::SaveOutcome::NoStore);
    EXPECT_FALSE(progress.levelEntry(2).has_value());
    EXPECT_FALSE(progress.tutorialShown().has_value());
    EXPECT_FALSE(progress.installDate().has_value());
    EXPECT_FALSE(progress.storeInstallDateOnce("9"));
    progress.setTutorialShown(); // nothing to write to, and no crash
    store()->setUnavailable(false);
    // A play in mode 0 would have set lockedImageMode to false. It is still true, so the refused
    // save left nothing behind to be written later.
    EXPECT_EQ(storedAfterRestart("2"), (nlohmann::json{{"lockedImageMode", true}}));
}

TEST_F(PlayerProgressTest, LevelEntryIsHandedOverAsStored) {
    // The catalogue decides what a broken entry means; the entry is not cleaned here.
    storeBeforeLaunch({{"1", {{"lockedWordMode", false}}}, {"2", "junk"}});
    EXPECT_EQ(progress.levelEntry(1), (nlohmann::json{{"lockedWordMode", false}}));
    EXPECT_EQ(progress.levelEntry(2), nlohmann::json("junk"));
    EXPECT_FALSE(progress.levelEntry(3).has_value());
}

TEST_F(PlayerProgressTest, InstallDateIsStoredOnceAndOnlyWithTheNextFlush) {
    // True means that the date was taken. The dirty store on the next line shows that, unlike
    // saveCompletedPlay, this call leaves the flush to someone else.
    EXPECT_TRUE(progress.storeInstallDateOnce("1798761600000"));
    EXPECT_TRUE(store()->dirty());
    EXPECT_EQ(progress.installDate(), "1798761600000");
    EXPECT_FALSE(progress.storeInstallDateOnce("1798761700000"));
    EXPECT_EQ(progress.installDate(), "1798761600000");
    // Not flushed: a restart now has no date, and counts as the first launch again.
    EXPECT_TRUE(storedAfterRestart("installDate").is_null());

    // The same object accepts a date again after the restart, so the decision rests on the stored
    // key and not on a flag kept in memory.
    EXPECT_TRUE(progress.storeInstallDateOnce("1798761600000"));
    ASSERT_TRUE(store()->flush());
    EXPECT_EQ(storedAfterRestart("installDate"), "1798761600000");
    EXPECT_FALSE(progress.storeInstallDateOnce("1"));

    // A date that is not text is not handed to the rewards screen, and is never overwritten.
    storeBeforeLaunch({{"installDate", 1798761600000LL}});
    EXPECT_FALSE(progress.installDate().has_value());
    // A numeric date reads as no date, yet its key still blocks a new one: the check is for the
    // key being there, not for a usable value.
    EXPECT_FALSE(progress.storeInstallDateOnce("2"));
}

} // namespace
