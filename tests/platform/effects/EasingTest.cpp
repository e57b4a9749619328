/*
 * Checks the easing functions as plain maps from progress to eased progress. One helper builds a
 * named list of curves that all share the same end-point and clamping rules, while separate cases
 * pin exact mid-curve values and the overshoot of the elastic curve.
 */
#include "platform/effects/Easing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct Curve {
    std::string name;
    Easer easer;
};

std::vector<Curve> allCurves() {
    std::vector<Curve> curves{{"linear", Easing::linear()}};
    const std::pair<const char*, EaseMode> modes[] = {
        {"in", EaseMode::In}, {"out", EaseMode::Out}, {"inOut", EaseMode::InOut}};
    // Four families in three modes plus linear give 13 curves; a new family must be added here to
    // get the end-point and clamp checks.
    for (auto [m, mode] : modes) {
        curves.push_back({std::string("sine ") + m, Easing::sine(mode)});
        curves.push_back({std::string("power3 ") + m, Easing::power(mode, 3)});
        curves.push_back({std::string("elastic ") + m, Easing::elastic(mode)});
        curves.push_back({std::string("bounce ") + m, Easing::bounce(mode)});
    }
    return curves;
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneAndClampsOutside) {
    for (const auto& c : allCurves()) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.easer(0), 0, 1e-9);
        EXPECT_NEAR(c.easer(1), 1, 1e-9);
        EXPECT_NEAR(c.easer(-0.5), 0, 1e-9);
        EXPECT_NEAR(c.easer(1.5), 1, 1e-9);
    }
}

// Worked example for the cubic in-out case: at 0.25 the first half is half done, so the result is
// 0.5 * 0.5^3 = 0.0625.
TEST(EasingTest, KnownValues) {
    struct Case {
        Easer easer;
        double t;
        double expected;
    } cases[] = {
        {Easing::linear(), 0.25, 0.25},
        {Easing::sine(EaseMode::Out), 0.5, 0.70710678},
        {Easing::sine(EaseMode::In), 0.5, 1 - 0.70710678},
        {Easing::sine(EaseMode::InOut), 0.5, 0.5},
        {Easing::power(EaseMode::In, 2), 0.5, 0.25},
        {Easing::power(EaseMode::Out, 2), 0.5, 0.75},
        {Easing::power(EaseMode::InOut, 3), 0.25, 0.0625},
        {Easing::bounce(EaseMode::Out), 1 / 2.75, 1.0},
        {Easing::bounce(EaseMode::Out), 0.5, 0.765625},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.easer(c.t), c.expected, 1e-6) << "t=" << c.t;
}

TEST(EasingTest, ElasticOutOvershootsThenSettles) {
    auto e = Easing::elastic(EaseMode::Out);
    double peak = 0;
    // An integer counter gives exactly 101 samples, including both ends, without adding up
    // rounding errors.
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, e(i / 100.0));
    EXPECT_GT(peak, 1.0);
    EXPECT_NEAR(e(0.95), 1.0, 0.01);
}

} // namespace
