/*
 * Checks that a popup moves its content into the skin's content group and takes the back key while
 * it is shown. The fixture builds a clock, a layout manager, a stage and a popup layer for each
 * test, and turn() carries them one step forward. A popup gets its skin and its place on the layer
 * through addPopup and a turn, so the tests look at it before and after that step.
 */
#include "kivora/mobile/components/popup/GenericPopup.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/timing/Clock.h"
#include "platform/ui/Group.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/Skin.h"

#include <gtest/gtest.h>

using namespace kivora::mobile;

namespace {

// Supplies just the one part these tests need: an empty group registered under the name of the
// content slot.
class SlotSkin : public platform::Skin {
protected:
    void createChildren() override {
        auto slot = std::make_shared<platform::Group>();
        addChild(slot);
        setPart(GenericPopup::CONTENT_GROUP, slot);
    }
};

class GenericPopupTest : public ::testing::Test {
protected:
    // Order matters: attach() is called on the current layout manager, so that has to be set
    // first, and it needs the stage.
    void SetUp() override {
        clock = std::make_shared<platform::Clock>();
        platform::Clock::setCurrent(clock);
        platform::LayoutManager::setCurrent(std::make_shared<platform::LayoutManager>());
        stage = platform::Stage::create(1024, 600);
        layoutPass = platform::LayoutManager::current().attach(*stage);
        popups().setStage(stage);
    }
    // Drops the layout connection and the popup layer before the stage they work on. Removed
    // objects are released while the test's layout manager and clock are still current, and only
    // then are those replaced.
    void TearDown() override {
        layoutPass.reset();
        popupLayer.reset();
        stage.reset();
        platform::DisplayObject::releaseRemovedObjects();
        platform::LayoutManager::setCurrent(nullptr);
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
    }
    // Deferred calls run before the layout, so that what they change is laid out in the same turn.
    void turn() {
        clock->runDeferred();
        stage->layout();
        stage->endTurn();
    }
    platform::PopupManager& popups() const { return *popupLayer; }
    // Made by its initializer, before SetUp runs, because popups() dereferences it there.
    std::shared_ptr<platform::PopupManager> popupLayer = std::make_shared<platform::PopupManager>();
    std::shared_ptr<GenericPopup> make() {
        auto popup = std::make_shared<GenericPopup>();
        popup->setSkinFactory([] { return std::make_shared<SlotSkin>(); });
        return popup;
    }

    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::Stage> stage;
    platform::Connection layoutPass;
};

TEST_F(GenericPopupTest, ContentGivenBeforeTheSkinExistsEndsUpInTheContentSlot) {
    auto popup = make();
    auto picture = std::make_shared<platform::Shape>();
    popup->addElement(picture);
    EXPECT_FALSE(popup->contentGroup());
    popups().addPopup(popup);
    turn();
    ASSERT_TRUE(popup->contentGroup());
    EXPECT_EQ(picture->parent(), popup->contentGroup());
    // The caller removes the picture through the popup, although its parent is by now the slot
    // inside the skin.
    popup->removeElement(picture);
    EXPECT_FALSE(picture->parent());
}

TEST_F(GenericPopupTest, TakesTheBackKeyOnlyWhileShownAndLeavesTheLayerByDefault) {
    int stageHeard = 0;
    auto popup = make();
    EXPECT_FALSE(popup->listensToBackKey());
    popups().addPopup(popup);
    turn();
    EXPECT_TRUE(popup->listensToBackKey());
    // A stage listener below the popup's priority still hears the key; the tree below does not.
    auto lower = popups().onBackKey([&](platform::Event&) { ++stageHeard; }, 0);
    int layerHeard = 0;
    auto onLayer = popups().layer()->addEventListener(platform::PopupManager::BACK_KEY,
                                                      [&](platform::Event&) { ++layerHeard; });
    EXPECT_TRUE(popups().dispatchBackKey());
    EXPECT_EQ(layerHeard, 0);
    EXPECT_EQ(stageHeard, 1);
    // Closing has two steps: the popup counts as closed at once, but it keeps its parent until the
    // next turn.
    EXPECT_FALSE(popups().isOpen(popup.get()));
    turn();
    EXPECT_FALSE(popup->parent());
    EXPECT_FALSE(popup->listensToBackKey());
    // With no popup left to take the key, the dispatch reports it as unhandled and the layer's
    // listener hears it for the first time.
    EXPECT_FALSE(popups().dispatchBackKey());
    EXPECT_EQ(layerHeard, 1);
}

} // namespace
