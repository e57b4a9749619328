/*
 * Opens the word popup over a running level on a simulated clock and checks how long it stays,
 * what closes it and that the level keeps running meanwhile. The fixture puts a popup manager on
 * the stage and into the context before the popups are registered. openWord() then passes the word
 * through a shared global and opens the popup by its id. The tests judge by the popup's place on
 * the stage, not just by its closed flag.
 */
#include "kivora/lumenfind/components/gameView/PanelFixture.h"

#include "kivora/lumenfind/components/WordLabel.h"
#include "kivora/lumenfind/popups/WordPopup.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "platform/ui/PopupManager.h"

namespace panels {
namespace {

class WordPopupTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        popupLayer->setStage(stage);
        context->registerInstance(popupLayer);
        lf::ScreenPopupActionTable::registerPopups();
    }
    void TearDown() override {
        popup.reset();
        PanelFixture::TearDown();
    }
    void openWord(const std::string& word) {
        // The word travels through this global, not as an argument of open(), so it has to be set
        // first.
        lf::LMFGlobals::PoppingWord = word;
        popup = std::dynamic_pointer_cast<lf::WordPopup>(lf::PopupRegistry::open(lf::PopupId::WordPopup));
        ASSERT_TRUE(popup);
        // A step of zero runs what is already due without using up display time, so later waits
        // count from here.
        clock->advance(0);
    }
    std::shared_ptr<platform::PopupManager> popupLayer = std::make_shared<platform::PopupManager>();
    bool shown() const { return popup && popup->stage() != nullptr; }

    std::shared_ptr<lf::WordPopup> popup;
};

TEST_F(WordPopupTest, ShowsTheWordForThreeSecondsWhileTheLevelRuns) {
    auto level = start(makeRecord(8));
    const int before = level->timeCurrent();
    openWord("mouse  trap");
    EXPECT_TRUE(shown());
    EXPECT_EQ(popup->word(), "mouse  trap");
    EXPECT_EQ(popup->text()->text(), "mouse  trap");
    EXPECT_FALSE(level->isPaused());
    EXPECT_FALSE(level->popupActive());
    clock->advance(2000);
    EXPECT_TRUE(shown());
    EXPECT_LT(level->timeCurrent(), before);
    // 2000 + 1000 makes the full 3000 ms; the popup must also empty the global when it goes.
    clock->advance(1000);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(lf::LMFGlobals::PoppingWord.empty());
    EXPECT_FALSE(level->isPaused());
    // A pause followed by a resume would leave isPaused() false as well; the absence of this event
    // rules that out.
    EXPECT_EQ(count(busEvents, lf::LevelEvent::LEVEL_RESUMED), 0);
}

TEST_F(WordPopupTest, TheLevelsEndClosesTheWordAtOnce) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete);
        auto level = start(makeRecord(8));
        openWord("cup");
        ASSERT_TRUE(shown());
        lf::LevelEvent end(complete ? lf::LevelEvent::LEVEL_COMPLETE : lf::LevelEvent::LEVEL_FAILED);
        level->dispatchEvent(end);
        // closed() must hold as soon as the event is dispatched; leaving the stage is checked only
        // after the zero step.
        EXPECT_TRUE(popup->closed());
        clock->advance(0);
        EXPECT_FALSE(shown());
        EXPECT_TRUE(lf::LMFGlobals::PoppingWord.empty());
        // Its timer went with it.
        clock->advance(5000);
        level->destroy();
    }
}

TEST_F(WordPopupTest, AFindInThisEditionNeverOpensIt) {
    int opened = 0;
    // Registered after SetUp's own entry for the same id, so an opening through the registry would
    // be counted.
    lf::PopupRegistry::registerPopup(lf::PopupId::WordPopup, [&opened](const std::any&) {
        ++opened;
        return std::make_shared<lf::WordPopup>();
    });
    auto record = makeRecord(8);
    auto level = start(record);
    int due = 0;
    auto listening =
        level->addEventListener(lf::LevelEvent::FOUND_WORD_DUE, [&due](platform::Event&) { ++due; });
    const auto& target = record->currentSet()->front();
    // Ten units in from the corner of its rectangle, so that the hit lands on the target.
    level->checkHit(target->rect().x + 10, target->rect().y + 10);
    EXPECT_TRUE(target->found());
    EXPECT_EQ(due, 0);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(lf::LMFGlobals::PoppingWord.empty());
}

} // namespace
} // namespace panels
