/*
 * Checks that the tables of screens and popups agree with their enumerations and name lookups. One
 * template does the work for both kinds: it counts the rows of each id and takes each row's name
 * back to the id. Registration is tested for popups only, with the shared registry cleared before
 * and after.
 */
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace kivora::lumenfind;

namespace {

// Every value of an id: the names run out where the enumeration ends.
template <typename Id> std::vector<Id> everyId() {
    std::vector<Id> ids;
    // Needs ids numbered from 0 without gaps; a gap would end the list early, and the size
    // comparison below would then fail.
    for (int i = 0; nameOf(static_cast<Id>(i)) != nullptr; ++i)
        ids.push_back(static_cast<Id>(i));
    return ids;
}

// Every id has exactly one row, and the name of each row leads back to its id.
template <typename Id, typename Row, typename Lookup>
void expectOneRowPerId(const std::vector<Row>& table, Lookup idNamed) {
    std::map<Id, int> rows;
    for (const auto& row : table) {
        ++rows[row.id];
        EXPECT_EQ(idNamed(nameOf(row.id)), row.id) << nameOf(row.id);
    }
    const auto ids = everyId<Id>();
    // Together with the loop below this rules out missing, doubled and nameless rows; an id
    // without a row counts as 0.
    EXPECT_EQ(ids.size(), rows.size()) << "a row whose id has no name";
    for (Id id : ids)
        EXPECT_EQ(rows[id], 1) << nameOf(id);
}

TEST(ScreenPopupActionTableTest, EveryScreenIdHasOneRowAndItsNameLeadsBackToIt) {
    expectOneRowPerId<ScreenId>(ScreenPopupActionTable::screens(), screenIdNamed);
}

TEST(ScreenPopupActionTableTest, EveryPopupIdHasOneRowAndItsNameLeadsBackToIt) {
    expectOneRowPerId<PopupId>(ScreenPopupActionTable::popups(), popupIdNamed);
}

TEST(ScreenPopupActionTableTest, AnUnknownNameIsLoggedAndNamesNoScreenOrPopup) {
    for (const char* name : {"", "MainMenu", "mainmenuview", "MainMenuView ", "NoAdsPopup\n", "AlertPopup"}) {
        platform::test::LogCapture log;
        EXPECT_FALSE(screenIdNamed(name)) << name;
        EXPECT_FALSE(popupIdNamed(name)) << name;
        // Each of the two lookups must log its own problem, even for the empty name.
        EXPECT_EQ(log.problemCount(), 2u) << name;
    }
}

TEST(ScreenPopupActionTableTest, EveryPopupRowIsRegisteredUnderItsId) {
    PopupRegistry::clear();
    ScreenPopupActionTable::registerPopups();
    for (PopupId id : everyId<PopupId>())
        EXPECT_TRUE(PopupRegistry::has(id)) << nameOf(id);
    PopupRegistry::clear();
}

} // namespace
