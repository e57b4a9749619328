/*
 * Checks PowerupData, which holds three counts in memory and keeps them together under one store
 * key. postConstruct loads them. A setter that changes a count stores all three and then announces
 * that one count. Without a stored key or without a usable store each count starts at 1, but once
 * the key exists, a missing or unreadable field counts as 0.
 */
#include "kivora/lumenfind/beans/PowerupData.h"

#include "BeansFixture.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;

namespace {

class PowerupDataTest : public BeansFixture {};

// Bundles the three counts so that one comparison covers them all, in the order freeze, hint,
// locator.
struct Counts {
    int freeze, hint, locator;
    bool operator==(const Counts&) const = default;
};

Counts countsOf(const PowerupData& p) {
    return {p.freezeAmount(), p.instaHintAmount(), p.objectLocatorAmount()};
}

TEST_F(PowerupDataTest, ReadsStoredCounts) {
    // The conversions, by example: 2.9 is cut to 2, the text "5" becomes 5, "x" and null become 0,
    // 1e30 is held at INT_MAX, and -1 is kept as it is.
    const struct {
        const char* name;
        nlohmann::json stored; // null: no "powerupData" key at all
        Counts counts;
    } cases[] = {
        {"fresh install", nullptr, {1, 1, 1}},
        {"all stored", {{"freezeAmount", 4}, {"instaHintAmount", 0}, {"objectLocatorAmount", 7}}, {4, 0, 7}},
        {"locator missing", {{"freezeAmount", 3}, {"instaHintAmount", 2}}, {3, 2, 0}},
        {"converted",
         {{"freezeAmount", 2.9}, {"instaHintAmount", "5"}, {"objectLocatorAmount", "x"}},
         {2, 5, 0}},
        {"out of range",
         {{"freezeAmount", 1e30}, {"instaHintAmount", -1}, {"objectLocatorAmount", nullptr}},
         {INT_MAX, -1, 0}},
        {"not an object", "broken", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the key so that a null row finds it absent. Storing JSON null instead would be a
        // different case.
        store()->remove(PowerupData::STORE_KEY);
        if (!c.stored.is_null()) store()->set(PowerupData::STORE_KEY, c.stored);
        // The flush has to come before closeAll, because the next access opens the store anew and
        // sees only what was saved.
        ASSERT_TRUE(store()->flush());
        platform::LocalStore::closeAll();
        PowerupData powerups;
        powerups.postConstruct();
        EXPECT_EQ(countsOf(powerups), c.counts);
    }
}

TEST_F(PowerupDataTest, StoreWithoutDataKeepsOneOfEach) {
    // If this entry were read, the counts would be 5, 0, 0. Getting 1, 1, 1 shows that the
    // defaults were used.
    storeBeforeLaunch({{"powerupData", {{"freezeAmount", 5}}}});
    store()->setUnavailable(true);
    PowerupData powerups;
    powerups.postConstruct();
    EXPECT_EQ(countsOf(powerups), (Counts{1, 1, 1}));
    // The count in memory still changes when there is nowhere to store it.
    powerups.setFreezeAmount(0);
    EXPECT_EQ(powerups.freezeAmount(), 0);
}

TEST_F(PowerupDataTest, SameValueStoresAndAnnouncesNothing) {
    PowerupData powerups;
    powerups.postConstruct();
    int notices = 0;
    auto c =
        powerups.addEventListener(PowerupData::FREEZE_AMOUNT_CHANGE, [&](platform::Event&) { ++notices; });
    // 1 is already the count after a fresh start, so the setter has to stop before both the write
    // and the event.
    powerups.setFreezeAmount(1);
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(store()->has(PowerupData::STORE_KEY));
}

TEST_F(PowerupDataTest, ChangeStoresAllThreeCountsBeforeAnnouncing) {
    PowerupData powerups;
    powerups.postConstruct();
    // Set before the listeners are added, so it causes no notice, but its 3 must turn up in the
    // stored object.
    powerups.setInstaHintAmount(3);

    nlohmann::json seenByListener;
    std::vector<std::string> notices;
    auto c1 = powerups.addEventListener(PowerupData::OBJECT_LOCATOR_AMOUNT_CHANGE, [&](platform::Event& e) {
        notices.push_back(e.type());
        // A clean store inside the listener proves the order: write, flush, then event.
        EXPECT_FALSE(store()->dirty());
        seenByListener = *store()->get(PowerupData::STORE_KEY);
    });
    auto c2 = powerups.addEventListener(PowerupData::FREEZE_AMOUNT_CHANGE,
                                        [&](platform::Event& e) { notices.push_back(e.type()); });
    powerups.setObjectLocatorAmount(0);

    const nlohmann::json expected = {{"freezeAmount", 1}, {"instaHintAmount", 3}, {"objectLocatorAmount", 0}};
    EXPECT_EQ(seenByListener, expected);
    // freezeAmount is written along with the others, but its listener stays silent because its
    // value did not change.
    EXPECT_EQ(notices, std::vector<std::string>{"objectLocatorAmountChange"});
    EXPECT_EQ(storedAfterRestart(PowerupData::STORE_KEY), expected);

    PowerupData next;
    next.postConstruct();
    EXPECT_EQ(countsOf(next), (Counts{1, 3, 0}));
}

} // namespace
