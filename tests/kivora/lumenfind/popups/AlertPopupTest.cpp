/*
 * Checks the single shared alert box: showing it, changing its text, closing it by a tap and
 * running its callback. Alert keeps its state in statics, so it is reset before and after each
 * test. A tap closes the box and runs the callback at once, while opening and removal are checked
 * after turn() has let pending work run. Callbacks write into calls, which shows both their order
 * and how often they ran.
 */
#include "PopupFixture.h"

#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/popups/AlertPopup.h"
#include "kivora/lumenfind/popups/AlertPopupSkin.h"
#include "platform/display/Label.h"
#include "platform/display/NineSlice.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class AlertPopupTest : public PopupFixture {
public:
    void SetUp() override {
        PopupFixture::SetUp();
        Alert::reset();
    }
    void TearDown() override {
        Alert::reset();
        PopupFixture::TearDown();
    }
    // A callback that writes its name and its first argument.
    Alert::Callback recorder(const std::string& name) {
        return [this, name](const Alert::Params& params) {
            // The cast needs an exact std::string in the std::any; a bare literal would be stored
            // as const char* and throw. That is why the tests pass std::string("x").
            std::string arg = params.empty() ? "-" : std::any_cast<std::string>(params.front());
            calls.push_back(name + "(" + arg + ")");
        };
    }
    std::shared_ptr<AlertPopupSkin> skinOf(const std::shared_ptr<AlertPopup>& box) const {
        return std::dynamic_pointer_cast<AlertPopupSkin>(box->skin());
    }
    // The close button's centre on the stage.
    platform::Point closeButtonCentre(const std::shared_ptr<AlertPopup>& box) const {
        auto button = skinOf(box)->part(AlertPopupSkin::CLOSE_BUTTON);
        // The centre is taken in the button's own coordinates and converted, since tap and
        // objectUnderPoint work with stage positions.
        return button->localToGlobal({button->width() / 2, button->height() / 2});
    }
    std::vector<std::string> calls;
};

TEST_F(AlertPopupTest, ASecondShowKeepsTheBoxAndItsTextAndOnlyReplacesTheCallback) {
    Alert::show("A", recorder("f"), {std::string("x")});
    turn();
    auto box = Alert::currentPopup();
    ASSERT_TRUE(box);
    EXPECT_TRUE(Alert::popupActive());
    Alert::show("B", recorder("g"), {std::string("y")});
    turn();
    EXPECT_EQ(Alert::currentPopup(), box);
    EXPECT_EQ(popups().popups().size(), 1u);
    EXPECT_EQ(box->label()->text(), "A");

    // The point lies far from the centred box, so a tap beside it closes it too. The second tap
    // comes before turn(), while the box may still be on the stage, and must not run the callback
    // again.
    tap(10, 10);
    tap(10, 10);
    turn();
    EXPECT_EQ(calls, (std::vector<std::string>{"g(y)"}));
    EXPECT_FALSE(Alert::popupActive());
    EXPECT_TRUE(popups().popups().empty());
    // Kept after the call.
    EXPECT_TRUE(Alert::callback());
    EXPECT_EQ(Alert::callbackParams().size(), 1u);
}

TEST_F(AlertPopupTest, SettingTheTextChangesTheOpenBoxAtOnce) {
    Alert::show("Tap to resume");
    turn();
    // No turn() follows, so the label has to change within the call itself.
    Alert::setText("Paused");
    EXPECT_EQ(Alert::currentPopup()->label()->text(), "Paused");
    EXPECT_EQ(Alert::text(), "Paused");
}

TEST_F(AlertPopupTest, TheCloseButtonRunsTheCallbackExactlyOnce) {
    Alert::show("Tap to resume", recorder("resume"));
    turn();
    auto box = Alert::currentPopup();
    platform::Point p = closeButtonCentre(box);
    ASSERT_EQ(stage->objectUnderPoint(p), skinOf(box)->part(AlertPopupSkin::CLOSE_BUTTON));
    tap(p.x, p.y);
    EXPECT_EQ(calls, (std::vector<std::string>{"resume(-)"}));
    EXPECT_FALSE(Alert::popupActive());
    turn();
    EXPECT_FALSE(box->parent());
}

TEST_F(AlertPopupTest, AfterClosingShowMakesANewBoxWithTheNewText) {
    Alert::show("A");
    turn();
    auto first = Alert::currentPopup();
    tap(10, 10);
    turn();
    // A closed box remains the current one until the next show, so currentPopup alone does not
    // tell whether an alert is open; popupActive does.
    EXPECT_EQ(Alert::currentPopup(), first);
    Alert::show("B", recorder("g"));
    turn();
    auto second = Alert::currentPopup();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->label()->text(), "B");
    EXPECT_TRUE(popups().isOpen(second.get()));
}

TEST_F(AlertPopupTest, ACallbackMayShowTheNextAlert) {
    Alert::show("A", [this](const Alert::Params&) {
        calls.push_back("first");
        // This works because the alert stops being active before its callback runs. Were it still
        // active, show would keep the closing box with its text "A" and merely swap the callback,
        // as in the first test.
        Alert::show("B", recorder("second"));
    });
    turn();
    tap(10, 10);
    turn();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(Alert::popupActive());
    EXPECT_EQ(Alert::currentPopup()->label()->text(), "B");
    tap(10, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second(-)"}));
}

TEST_F(AlertPopupTest, TheBackKeyDoesNotCloseTheBoxNorDoesItTouchTheLevel) {
    Alert::show("Tap to resume", recorder("resume"));
    turn();
    // Taken, so that the screen under the box stays, but the box waits for its tap.
    EXPECT_TRUE(popups().dispatchBackKey());
    turn();
    EXPECT_TRUE(popups().isOpen(Alert::currentPopup().get()));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.empty()); // no pause, no whoosh
    tap(10, 10);
    turn();
    // With the box gone nothing takes the key any more, so it is free for the screen below.
    EXPECT_FALSE(popups().dispatchBackKey()) << "gone with the box";
}

TEST_F(AlertPopupTest, ClosingWithoutACallbackOnlyRemovesTheBox) {
    Alert::show("A");
    turn();
    tap(10, 10);
    turn();
    EXPECT_FALSE(Alert::popupActive());
    EXPECT_TRUE(popups().popups().empty());
}

TEST_F(AlertPopupTest, ABoxThatCannotOpenDoesNotBlockTheNextOne) {
    popups().setStage(nullptr);
    Alert::show("A");
    // Without a stage the box cannot open. If the alert stayed active all the same, the next show
    // would only replace the callback of a box that nobody can see or close.
    EXPECT_FALSE(Alert::popupActive());
    popups().setStage(stage);
    Alert::show("B");
    turn();
    EXPECT_TRUE(Alert::popupActive());
    EXPECT_TRUE(popups().isOpen(Alert::currentPopup().get()));
}

TEST_F(AlertPopupTest, TheBackgroundFollowsEveryResizeOfTheContentInNineSlices) {
    // Written before show, so that the skin finds the entry and asks the loader for the picture.
    writeAssetsBundle(R"({"alert_background": {"file": "alert_background.png"}})");
    Alert::show("Tap to resume");
    turn();
    auto skin = skinOf(Alert::currentPopup());
    ASSERT_EQ(loader->pending(), 1u);
    loader->releaseNextWithSize(400, 200);
    turn();
    auto content =
        std::dynamic_pointer_cast<platform::UIComponent>(skin->part(AlertPopupSkin::POPUP_CONTENT));
    auto nine = skin->background();
    ASSERT_TRUE(nine && nine->loaded());
    // Fake measurer: 13 characters at 18 px, 45 px high; plus the paddings.
    EXPECT_FLOAT_EQ(content->width(), 13 * 18 + 100);
    EXPECT_FLOAT_EQ(content->height(), 45 + 95);

    // One text shorter and one longer than the first: 3 * 18 + 100 = 154 and 37 * 18 + 100 = 766
    // wide. The 400 px picture is thus squeezed once and stretched once.
    for (const char* text : {"Tap", "A much longer line to resume the game"}) {
        SCOPED_TRACE(text);
        Alert::setText(text);
        turn();
        EXPECT_FLOAT_EQ(nine->width(), content->width());
        EXPECT_FLOAT_EQ(nine->height(), content->height());
        EXPECT_FLOAT_EQ(content->width(), float(std::string(text).size()) * 18 + 100);
        // Computes the slices afresh for the current size. Equal source and target corners mean
        // that only the parts between them are scaled, even at a width of 154.
        auto slices = platform::NineSlice::slices(400, 200, nine->scaleGrid(), nine->width(), nine->height());
        ASSERT_FALSE(slices.empty());
        // The top-left corner keeps its 30 x 30 pixels; the box stays centred on the stage.
        EXPECT_EQ(slices.front().src, (platform::Rect{0, 0, 30, 30}));
        EXPECT_EQ(slices.front().dst, (platform::Rect{0, 0, 30, 30}));
        platform::Rect bounds = content->getBounds(nullptr);
        EXPECT_NEAR(bounds.x + bounds.width / 2, 512, 1);
        EXPECT_NEAR(bounds.y + bounds.height / 2, 300, 1);
    }
}

TEST_F(AlertPopupTest, AMissingBackgroundLeavesTheBoxWithoutPicture) {
    Alert::show("A", recorder("f"));
    turn();
    auto nine = skinOf(Alert::currentPopup())->background();
    // A request is pending only if the skin found a picture to ask for, and either way the
    // background ends up not loaded. The box must still close and run its callback, or the player
    // would be stuck behind it.
    if (loader->pending()) loader->failNext();
    turn();
    EXPECT_FALSE(nine->loaded());
    tap(10, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"f(-)"}));
}

} // namespace
