/*
 * Opens two notice popups over a 1024 by 600 strip and drives their buttons and elements, checking
 * that each notice closes and that the follow-up request goes out at most once. SetUp adds the
 * strip after the base fixture has started, and open() passes that strip to the registry as parent
 * and runs the clock past the opening effect. A test then clicks or taps, can read closed() at
 * once, and runs one more turn before it expects the popup manager's list to be empty.
 */
#include "kivora/lumenfind/views/LevelSelectFixture.h"

#include "kivora/lumenfind/popups/ComingSoonPopup.h"
#include "kivora/lumenfind/popups/PrevLevelPopup.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/ui/Group.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class NoticesTest : public LevelSelectFixture {
public:
    void SetUp() override {
        LevelSelectFixture::SetUp();
        start();
        strip = std::make_shared<platform::Group>();
        strip->setSize(1024, 600);
        stage->addChild(strip);
        turn();
    }
    // Opens the registered notice over the strip, as a tile does.
    template <typename T> std::shared_ptr<T> open(PopupId id) {
        // A popup of another type comes back as null here, so each test asserts the pointer before
        // it touches the popup.
        auto popup = std::dynamic_pointer_cast<T>(PopupRegistry::open(id, strip));
        turn();
        turn(1000); // the opening effect is over
        return popup;
    }
    // Dispatches CLICK straight at the target, with no pointer press and no hit test, so it still
    // reaches a button whose popup has already left the stage.
    void click(platform::DisplayObject& target) {
        platform::MouseEvent e(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
        target.dispatchEvent(e);
    }
    std::shared_ptr<platform::Group> strip;
};

TEST_F(NoticesTest, LockedLevelNoticeClosesOnceFromItsButton) {
    auto popup = open<PrevLevelPopup>(PopupId::PrevLevelPopup);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->closebtn()->data(), popup->sheetData());
    int closes = 0;
    // Only a removal whose target is the popup itself adds to the count.
    platform::Connection c =
        popup->addEventListener(platform::DisplayObject::REMOVED_FROM_STAGE,
                                [&](platform::Event& e) { closes += e.target() == popup.get(); });
    // The button's release and the notice's own tap handler both see this tap.
    click(*popup->closebtn());
    EXPECT_TRUE(popup->closed());
    EXPECT_FALSE(popups().isOpen(popup.get()));
    turn();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(popups().popups().empty());
}

TEST_F(NoticesTest, LockedLevelNoticeClosesOnATapAnywhereOnIt) {
    auto popup = open<PrevLevelPopup>(PopupId::PrevLevelPopup);
    ASSERT_TRUE(popup);
    ASSERT_FALSE(popup->elements().empty());
    tap(*popup->elements().front());
    turn();
    EXPECT_TRUE(popup->closed());
    EXPECT_TRUE(popups().popups().empty());
}

TEST_F(NoticesTest, MoreGamesAsksForTheMoreGamesPopupOverTheStripAndCloses) {
    auto popup = open<ComingSoonPopup>(PopupId::ComingSoonPopup);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->moreGamesButton()->data(), popup->sheetData());
    click(*popup->moreGamesButton());
    // A second release in the same turn, while the popup is still on its way out.
    click(*popup->moreGamesButton());
    ASSERT_EQ(actions.size(), 1u);
    ASSERT_TRUE(actions[0].actionData);
    // The request names the same parent this notice was opened over.
    EXPECT_EQ(actions[0].actionData->parent, strip);
    EXPECT_TRUE(popup->closed());
    turn();
    EXPECT_TRUE(popups().popups().empty());
    // A second release after the close asks for nothing more.
    click(*popup->moreGamesButton());
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(NoticesTest, ComingSoonCloseButtonOnlyCloses) {
    auto popup = open<ComingSoonPopup>(PopupId::ComingSoonPopup);
    ASSERT_TRUE(popup);
    click(*popup->closeButton());
    EXPECT_TRUE(popup->closed());
    EXPECT_TRUE(actions.empty());
}

} // namespace
