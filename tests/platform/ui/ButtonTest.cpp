/*
 * Puts a Button with a plain skin on a test stage and checks which skin state and which notices
 * follow from mouse and touch input. The fixture collects presses and clicks in one log, so their
 * order is checked too. The tests send pointer events to the stage, and state() runs a turn before
 * it reads the skin so that a pending state change has been applied.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Skin.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::testing::UiFixture;

namespace {

// A skin with the four button states; a fill so that it takes taps.
class FourStateSkin : public Skin {
public:
    FourStateSkin() {
        for (const char* s : {"up", "over", "down", "disabled"})
            addState(s);
        addState("disabledDown", "disabled");
    }

protected:
    // With the button at 100, 100 this makes it cover x 100 to 200 and y 100 to 160: the point
    // 150, 130 lies inside, 500, 500 outside.
    void measure() override { setMeasuredSize(100, 60); }
    void updateDisplayList(float w, float h) override {
        graphics().clear();
        graphics().fillRect(0, 0, w, h, 0xFFFFFF);
    }
};

class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        button = std::make_shared<Button>();
        button->setSkinFactory([] { return std::make_shared<FourStateSkin>(); });
        button->setPosition(100, 100);
        stage->addChild(button);
        // release() leaves the listener in place for good; otherwise it would end with the
        // temporary Connection.
        button->addEventListener(Button::BUTTON_DOWN, [this](Event&) { log.push_back("buttonDown"); })
            .release();
        button->addEventListener(MouseEvent::CLICK, [this](Event&) { log.push_back("click"); }).release();
        turn();
    }
    std::string state() {
        turn();
        return button->skin()->currentState();
    }
    std::shared_ptr<Button> button;
    std::vector<std::string> log;
};

TEST_F(ButtonTest, StateTableForAMouse) {
    EXPECT_EQ(state(), "up");
    EXPECT_EQ(button->width(), 100);
    // The steps build on each other and must stay in this order. While the press is held, leaving
    // the button shows "over" and coming back shows "down" again; after the release, leaving it
    // shows "up".
    struct Step {
        const char* what;
        Point at;
        const char* state;
    } steps[] = {
        {"move", {150, 130}, "over"}, {"down", {150, 130}, "down"}, {"move", {500, 500}, "over"},
        {"move", {150, 130}, "down"}, {"up", {150, 130}, "over"},   {"move", {500, 500}, "up"},
    };
    for (const auto& s : steps) {
        std::string what = s.what;
        if (what == "move") stage->pointerMove(s.at);
        if (what == "down") stage->pointerDown(s.at);
        if (what == "up") stage->pointerUp(s.at);
        EXPECT_EQ(state(), s.state) << s.what << " at " << s.at.x;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"buttonDown", "click"}));
}

TEST_F(ButtonTest, TouchPressSoundsOnPressActsOnReleaseInsideOnly) {
    stage->pointerDown({150, 130}, 1, true);
    EXPECT_EQ(state(), "down");
    EXPECT_EQ(log, (std::vector<std::string>{"buttonDown"}));
    stage->pointerUp({150, 130}, 1, true);
    EXPECT_EQ(state(), "up"); // a lifted finger hovers nothing
    EXPECT_EQ(log, (std::vector<std::string>{"buttonDown", "click"}));

    log.clear();
    stage->pointerDown({150, 130}, 1, true);
    stage->pointerMove({600, 130}, 1, true);
    stage->pointerUp({600, 130}, 1, true);
    EXPECT_EQ(state(), "up");
    EXPECT_EQ(log, (std::vector<std::string>{"buttonDown"})); // released outside: no action
}

TEST_F(ButtonTest, DisabledButtonShowsDisabledAndNeitherSoundsNorActs) {
    button->setEnabled(false);
    EXPECT_EQ(state(), "disabled");
    tap(150, 130);
    EXPECT_EQ(state(), "disabled");
    EXPECT_TRUE(log.empty());
    button->setEnabled(true);
    // The pointer still rests where the tap left it, hence "over" and not "up".
    EXPECT_EQ(state(), "over");
    tap(150, 130);
    EXPECT_EQ(log, (std::vector<std::string>{"buttonDown", "click"}));
}

} // namespace
