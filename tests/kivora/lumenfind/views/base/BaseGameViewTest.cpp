#include "kivora/lumenfind/views/base/BaseGameView.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/Group.h"
#include "platform/ui/Skin.h"
#include "platform/ui/UiFixture.h"
#include "support/AssertionTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kivora::lumenfind;

namespace {

// A play-screen skin whose side-panel slot is a plain container instead of a group.
class SlotIsNoGroupSkin : public platform::Skin {
protected:
    void createChildren() override {
        auto left = std::make_shared<platform::DisplayObjectContainer>();
        setPart(BaseGameView::LEFT_GROUP, left);
        addChild(left);
        auto dialogue = std::make_shared<platform::Group>();
        setPart(BaseGameView::DIALOGUE_GROUP, dialogue);
        addChild(dialogue);
    }
};

class BaseGameViewDeathTest : public platform::testing::UiFixture {};

// The panels are moved into the skin's slots; a slot that cannot hold them would drop them unseen.
TEST_F(BaseGameViewDeathTest, ASlotThatIsNoGroupStopsTheProgram) {
    LF_REQUIRE_ASSERTIONS();
    auto view = std::make_shared<BaseGameView>();
    view->setSkinFactory([] { return std::make_shared<SlotIsNoGroupSkin>(); });
    EXPECT_DEATH(
        {
            stage->addChild(view);
            turn();
        },
        "skin part \"leftGroup\" is not a group");
}

} // namespace
