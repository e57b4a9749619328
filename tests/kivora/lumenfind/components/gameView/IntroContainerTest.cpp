/*
 * Checks the dialogue box that leads the player through pages of text before play: how page text
 * is formatted, how the two buttons page, when the box closes and which speaker it shows. The
 * fixture wires one box to a bean context and records the restart flag of each close event from
 * the bus. The button handlers are called directly, so no pointer events are needed.
 */
#include "kivora/lumenfind/components/gameView/IntroContainer.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/resources/ChangeableAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/inject/BeanContext.h"
#include "platform/timing/Clock.h"
#include "support/FakeTextMeasurer.h"

#include <gtest/gtest.h>

namespace kivora::lumenfind::test {
namespace {

class IntroContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The current clock and text measurer are shared static state, so they are installed
        // before the box is built.
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
        platform::TextMeasurer::setCurrent(std::make_shared<platform::test::FakeTextMeasurer>());
        box = std::make_shared<IntroContainer>();
        context.setUp(box);
        // An event without an IntroClosed payload is skipped, so closes has one entry for each
        // close that carried its flag.
        closed = context.bus()->handle<LevelEvent>(LevelEvent::INTRO_CLOSED, [this](LevelEvent& e) {
            if (const auto* payload = e.dataAs<IntroClosed>()) closes.push_back(payload->restartNarration);
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is disconnected before the box is torn down and
        // cannot record anything sent during that step.
        closed.reset();
        context.tearDown(box);
        platform::TextMeasurer::setCurrent(nullptr);
    }

    platform::BeanContext context;
    std::shared_ptr<IntroContainer> box;
    platform::Connection closed;
    std::vector<bool> closes;
};

TEST(IntroContainerFormat, EveryRunOfLineBreaksIsOneEmptyLine) {
    struct Case {
        const char* page;
        const char* shown;
    };
    // A run may mix \r and \n and have any length: the four characters of "\r\n\r\n" and a lone
    // "\n" both become "\n\n". A break at the end of the page is kept and doubled too.
    for (const Case& c : {Case{"One", "One"}, Case{"One\r\n\r\nTwo", "One\n\nTwo"},
                          Case{"One\nTwo", "One\n\nTwo"}, Case{"A\r\rB\n", "A\n\nB\n\n"}}) {
        EXPECT_EQ(IntroContainer::formatPage(c.page), c.shown) << c.page;
    }
    // Only line breaks are replaced. The space that follows each break in the instruction
    // survives, which is why the expected paragraphs begin with one.
    EXPECT_EQ(IntroContainer::formatPage(GlobalConstants::ZOOM_INSTRUCTION),
              "Get a closer look with the magnifying glass!\n\n Use your finger to move the magnifying glass "
              "around.\n\n If you find an object, you can touch it through the glass.");
}

TEST_F(IntroContainerTest, AOnePageIntroStartsAtOnceAndItsButtonCloses) {
    // A single page is first and last at once, so the left button is hidden and the right one
    // carries the start frames and closes the box instead of paging.
    box->showContent({"Only"}, true);
    EXPECT_FALSE(box->buttonLeft()->visible());
    EXPECT_EQ(box->rightArrowFrameUp(), "dialogue_start_up");
    EXPECT_EQ(box->buttonRight()->styleAs<std::string>("frameDown"), "dialogue_start_down");
    EXPECT_EQ(box->theText()->text(), "Only");
    box->handleButtons(IntroContainer::BUTTON_RIGHT);
    EXPECT_EQ(closes, std::vector<bool>{true});
}

TEST_F(IntroContainerTest, PagesForwardAndBack) {
    box->showContent({"One", "Two", "Three"}, false);
    EXPECT_EQ(box->rightArrowFrameUp(), "dialogue_arrow_up");
    box->handleButtons(IntroContainer::BUTTON_RIGHT);
    EXPECT_TRUE(box->buttonLeft()->visible());
    EXPECT_EQ(box->theText()->text(), "Two");
    box->handleButtons(IntroContainer::BUTTON_RIGHT);
    EXPECT_EQ(box->rightArrowFrameUp(), "dialogue_start_up");
    // From the third page the three presses to the left lead to index 1, then 0, and the last one
    // is held at 0 instead of running below the first page.
    box->handleButtons(IntroContainer::BUTTON_LEFT);
    EXPECT_EQ(box->rightArrowFrameUp(), "dialogue_arrow_up");
    box->handleButtons(IntroContainer::BUTTON_LEFT);
    box->handleButtons(IntroContainer::BUTTON_LEFT);
    EXPECT_EQ(box->currentPage(), 0);
    EXPECT_FALSE(box->buttonLeft()->visible());
    EXPECT_TRUE(closes.empty());
    // The close button ends the box from any page, with the flag it was given.
    box->handleClose();
    EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(IntroContainerTest, PromotionNumbersChooseTheSpeaker) {
    struct Case {
        int promoNum;
        mobile::EmbeddedAsset speaker;
    };
    for (const Case& c :
         {Case{-1, ChangeableAssets::DIALOGUE_NPC}, Case{1, ChangeableAssets::PROMO_DIALOGUE_NPC_ONE},
          Case{2, ChangeableAssets::PROMO_DIALOGUE_NPC_TWO},
          Case{3, ChangeableAssets::PROMO_DIALOGUE_NPC_THREE}}) {
        // A new box for each number keeps a speaker set by an earlier case from hiding a failed
        // choice. It is not set up in the context, so showContent has to choose the speaker
        // without it.
        auto fresh = std::make_shared<IntroContainer>();
        fresh->showContent({"x"}, true, c.promoNum);
        EXPECT_EQ(fresh->dialogueImage(), c.speaker) << c.promoNum;
    }
    // Any other number keeps the speaker shown so far.
    box->showContent({"x"}, true, 3);
    box->showContent({"x"}, true, 9);
    EXPECT_EQ(box->dialogueImage(), ChangeableAssets::PROMO_DIALOGUE_NPC_THREE);
}

} // namespace
} // namespace kivora::lumenfind::test
