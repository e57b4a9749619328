/*
 * Builds functions that map a run's fraction to an eased one. Each curve with a mode is written
 * once, in its ease-out form, and fromOut() mirrors it for the other modes. Input is clamped to
 * 0..1 before a curve sees it, but the result is not, so elastic can leave that range.
 */
#include "platform/effects/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
double clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}

// Builds In, Out or InOut from an ease-out curve.
Easer fromOut(EaseMode mode, std::function<double(double)> out) {
    switch (mode) {
    case EaseMode::Out:
        return [out](double t) { return out(clamp01(t)); };
    case EaseMode::In:
        // Mirrors the curve in both axes: for power 2, t = 0.25 gives 1 - out(0.75) = 1 - 0.9375 =
        // 0.0625.
        return [out](double t) { return 1.0 - out(1.0 - clamp01(t)); };
    case EaseMode::InOut:
    default:
        return [out](double t) {
            t = clamp01(t);
            if (t < 0.5) return (1.0 - out(1.0 - 2.0 * t)) / 2.0;
            return (1.0 + out(2.0 * t - 1.0)) / 2.0;
        };
    }
}
} // namespace

Easer Easing::linear() {
    return [](double t) { return clamp01(t); };
}

Easer Easing::sine(EaseMode mode) {
    return fromOut(mode, [](double t) { return std::sin(t * std::numbers::pi / 2.0); });
}

Easer Easing::power(EaseMode mode, double exponent) {
    if (exponent <= 0) exponent = 1;
    return fromOut(mode, [exponent](double t) { return 1.0 - std::pow(1.0 - t, exponent); });
}

Easer Easing::elastic(EaseMode mode, double amplitude, double period) {
    if (amplitude < 1.0) amplitude = 1.0;
    if (period <= 0) period = 0.3;
    const double twoPi = 2.0 * std::numbers::pi;
    // Makes the curve start at 0, as the sine is then -1/amplitude; asin needs an amplitude of at
    // least 1.
    const double shift = period / twoPi * std::asin(1.0 / amplitude);
    return fromOut(mode, [=](double t) {
        if (t <= 0) return 0.0;
        if (t >= 1) return 1.0;
        return amplitude * std::pow(2.0, -10.0 * t) * std::sin((t - shift) * twoPi / period) + 1.0;
    });
}

Easer Easing::bounce(EaseMode mode) {
    return fromOut(mode, [](double t) {
        const double n = 7.5625;
        const double d = 2.75;
        if (t < 1.0 / d) return n * t * t;
        if (t < 2.0 / d) {
            // n is d squared, so neighbouring arcs meet at 1: at t = 2/d this one gives n *
            // (0.5/d)^2 + 0.75 = 1.
            t -= 1.5 / d;
            return n * t * t + 0.75;
        }
        if (t < 2.5 / d) {
            t -= 2.25 / d;
            return n * t * t + 0.9375;
        }
        t -= 2.625 / d;
        return n * t * t + 0.984375;
    });
}

} // namespace platform
