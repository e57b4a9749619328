// The word-mode objects panel of the real play screen, over the real levels and fonts: the levels with
// the longest words show every word of the sought set at one scale, inside its entry and the panel.

#include "Lumenfind.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/gameView/HiddenObjectsGroup.h"
#include "kivora/lumenfind/components/gameView/LeftControlBox.h"
#include "kivora/lumenfind/components/gameView/wordMode/WordPreview.h"
#include "kivora/lumenfind/components/gameView/wordMode/WordPreviewHolder.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/views/GameView.h"
#include "platform/display/Label.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/List.h"
#include "platform/ui/ViewNavigator.h"
#include "support/HeadlessGameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace kivora::lumenfind;

namespace {

// Judges the panel by the bounds and scales of its laid-out objects, with no drawn picture
// involved.
class WordPanelTest : public test::HeadlessGameTest {
protected:
    // The levels ordered by the length of their longest word, longest first.
    std::vector<std::pair<int, std::shared_ptr<IHiddenObject>>> levelsByLongestWord() const {
        std::vector<std::pair<int, std::shared_ptr<IHiddenObject>>> out;
        for (int id = 1; id <= game->levelList->levelsPerMode(); ++id) {
            auto record = game->levelList->getLevelData(id, LevelConstants::MODE_WORD);
            // Levels without a word record or without objects are left out. An empty list must not
            // go on, since max_element would return end() and the dereference would be invalid.
            if (!record || record->objects().empty()) continue;
            const auto& objects = record->objects();
            auto longest =
                *std::max_element(objects.begin(), objects.end(), [](const auto& a, const auto& b) {
                    return a->literal().size() < b->literal().size();
                });
            out.emplace_back(id, longest);
        }
        // A stable sort keeps levels with equally long words in id order, so the same two are
        // tested on each run: if levels 4 and 7 both have 12 letters, 4 comes first.
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return a.second->literal().size() > b.second->literal().size();
        });
        return out;
    }
};

TEST_F(WordPanelTest, TheLongestWordsOfTheLevelsShareOneScaleInsideTheirEntries) {
    launch();
    const auto levels = levelsByLongestWord();
    // Fatal, because the loop reads the entries at 0 and 1.
    ASSERT_GE(levels.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& [id, longest] = levels[i];
        SCOPED_TRACE("level " + std::to_string(id) + ", \"" + longest->literal() + "\"");
        ViewData wordMode;
        wordMode.mode = LevelConstants::MODE_WORD;
        // Sent in both rounds, so the second level is also started from the level selection and
        // not from the first level's play screen.
        send(ViewEvent::LEVEL_SELECT_VIEW, wordMode);
        startLevel(id, LevelConstants::MODE_WORD);
        ASSERT_TRUE(level() && level()->active());
        // The longest word sought, as the level puts a new object into a slot of the set.
        auto record = game->gameData->currentLevelData();
        ASSERT_TRUE(record && record->currentSet());
        // Compares pointers, not spelling: the set and the level's object list share the same
        // objects. If the longest word is not being sought, it replaces the one in slot 0.
        if (std::find(record->currentSet()->begin(), record->currentSet()->end(), longest) ==
            record->currentSet()->end())
            record->setCurrentSetSlot(0, longest);
        // The slot was changed in the data alone, so the event tells the panel to show the new
        // set. It is sent even if the word was already there, and the turns give the panel time to
        // lay itself out.
        LevelEvent changed(LevelEvent::SET_CHANGED);
        game->context()->bus()->dispatchEvent(changed);
        turns(3);

        auto view = std::dynamic_pointer_cast<GameView>(game->navigator()->activeView());
        ASSERT_TRUE(view);
        const auto& group = view->leftControlBox()->hoGroup();
        // Checked before the word holder is used, since the group has other states than word mode.
        ASSERT_EQ(group->currentState(), HiddenObjectsGroup::WORD_MODE);
        auto holder = group->wordHolder();
        const auto& renderers = holder->dataGroup()->renderers();
        ASSERT_EQ(renderers.size(), std::size_t(LevelConstants::OBJECTS_PER_SET));
        const auto panel = group->getBounds(nullptr);
        std::vector<float> scales;
        bool longestShown = false;
        for (const auto& r : renderers) {
            auto preview = std::dynamic_pointer_cast<WordPreview>(r);
            ASSERT_TRUE(preview);
            const auto& label = *preview->bitmapText();
            SCOPED_TRACE(label.text());
            // Again a comparison of the object itself, so another entry with the same text would
            // not count.
            longestShown = longestShown || preview->data() == longest;
            scales.push_back(label.scaleX());
            // The measured width is taken before the label's own scale, so the two are multiplied:
            // 200 units at a scale of 0.5 fill 100.
            EXPECT_LE(label.textDisplay()->measuredWidth() * label.scaleX(), WordPreview::ROOM);
            // The entry stays inside the panel, the last one too.
            const auto entry = preview->getBounds(nullptr);
            // Top and left must hold exactly, while bottom and right have half a unit for
            // rounding: in a panel from 100 to 400, an entry may end at 400.5.
            EXPECT_GE(entry.y, panel.y);
            EXPECT_LE(entry.y + entry.height, panel.y + panel.height + 0.5f);
            EXPECT_GE(entry.x, panel.x);
            EXPECT_LE(entry.x + entry.width, panel.x + panel.width + 0.5f);
        }
        EXPECT_TRUE(longestShown);
        // All scales are equal when the count of values matching the first is the size of the
        // list. With 1, 1 and 0.9 the count is 2 against 3, and the check fails.
        EXPECT_EQ(std::count(scales.begin(), scales.end(), scales.front()), std::ptrdiff_t(scales.size()));
        // Equal scales alone would also pass if all the words had been shrunk together, so the
        // shared value is checked as well.
        EXPECT_FLOAT_EQ(scales.front(), 1.0f) << "the levels' words fit their entries at the word scale";
    }
}

} // namespace
