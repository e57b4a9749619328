/*
 * Checks that the gate holds back the action when a press opens the rating prompt, and otherwise
 * runs it at once.
 */
#include "kivora/lumenfind/utils/RatingGate.h"

#include "kivora/lumenfind/utils/IRateAppController.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;

namespace {
// Due once: the first ask opens the popup, the next does not.
class OnceDue : public IRateAppController {
public:
    bool showRateAppPopup() override { return std::exchange(due, false); }
    bool due = true;
};
} // namespace

TEST(RatingGate, FirstPressOpensThePromptSecondSends) {
    auto rate = std::make_shared<OnceDue>();
    int sent = 0;
    // The held-back action is dropped, not kept: sent is 1 after the second press, not 2.
    EXPECT_FALSE(RatingGate::pass(rate, [&] { ++sent; }));
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(RatingGate::pass(rate, [&] { ++sent; }));
    EXPECT_EQ(sent, 1);
}

TEST(RatingGate, NoControllerSends) {
    int sent = 0;
    EXPECT_TRUE(RatingGate::pass(nullptr, [&] { ++sent; }));
    EXPECT_EQ(sent, 1);
}
