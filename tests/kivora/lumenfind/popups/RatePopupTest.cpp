/*
 * Checks that each of the three answers sends one action after the popup has closed, and that an
 * outside tap or the back key sends none. open() empties the log after the opening effect, so
 * later entries come from the release alone. The last test needs no open popup: it compares the
 * box's nine-slice grid with the generated picture.
 */
#include "kivora/lumenfind/views/ResultsFixture.h"

#include "kivora/lumenfind/popups/RatePopup.h"
#include "kivora/lumenfind/popups/StretchCheck.h"
#include "kivora/lumenfind/resources/PopupAssets.h"
#include "platform/display/NineSlice.h"

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class RatePopupTest : public ResultsFixture {
public:
    void SetUp() override {
        ResultsFixture::SetUp();
        level->destroy();
    }
    std::shared_ptr<RatePopup> open() {
        auto popup =
            std::dynamic_pointer_cast<RatePopup>(PopupRegistry::open(PopupId::RatePopup, nullptr, true));
        turn();
        turn(1000);
        log.clear();
        return popup;
    }
};

TEST_F(RatePopupTest, EachAnswerClosesThePopupThenGoesOutOnce) {
    const struct {
        const char* button;
        const char* type;
    } cases[] = {{"rateNowButton", "rate_it_now"},
                 {"remindLaterButton", "remind_me_later"},
                 {"neverButton", "rate_never"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        actions.clear();
        auto popup = open();
        ASSERT_TRUE(popup);
        // Starts as true so that the check below also fails when the handler never runs.
        bool openWhenSent = true;
        platform::Connection probe = context->bus()->addHandler(
            c.type, [&](platform::Event&) { openWhenSent = popups().isOpen(popup.get()); });
        release(*popup, c.button);
        // A second release on a popup already closed sends nothing more.
        release(*popup, c.button);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0].type, c.type);
        EXPECT_FALSE(actions[0].data);
        EXPECT_FALSE(openWhenSent);
        // Counts what both releases wrote together, since open() emptied the log.
        EXPECT_TRUE(log.size() == 1u) << "no press sound of its own";
        turn(1000);
    }
}

TEST_F(RatePopupTest, TapOutsideClosesWithoutAnAnswer) {
    auto popup = open();
    stage->pointerDown({3, 3});
    stage->pointerUp({3, 3});
    turn();
    EXPECT_FALSE(popups().isOpen(popup.get()));
    EXPECT_TRUE(actions.empty());
}

TEST_F(RatePopupTest, BackKeyClosesWithoutAnAnswer) {
    auto popup = open();
    EXPECT_TRUE(popups().dispatchBackKey());
    turn();
    EXPECT_FALSE(popups().isOpen(popup.get()));
    EXPECT_TRUE(actions.empty());
}

// The box grows taller under its words to hold the buttons: it stretches only through rows that its
// edges carry nothing in, so the rivets of the steampunk box stay round.
TEST_F(RatePopupTest, TheBoxGrowsThroughPlainRowsSoItsCornersKeepTheirShape) {
    auto popup = std::make_shared<RatePopup>();
    const auto grid = popup->background()->scaleGrid();
    ASSERT_TRUE(grid);
    auto picture =
        generatedPicture(PopupAssets::RATE_BACKGROUND.bundle(), PopupAssets::RATE_BACKGROUND.key());
    ASSERT_TRUE(picture);
    // Checks rows only. With the default tolerance of 16, if the middle column drifts by 4 from
    // the band's first row, an edge column may drift by 20 there but not by 21. The front() below
    // is evaluated only on failure, so an empty list is never read.
    const auto faults = stretchFaults(*picture, *grid, true, false);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

} // namespace
