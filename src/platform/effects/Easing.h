#pragma once
// Easing curves for effects: each maps the elapsed fraction of a run (0..1) to the eased fraction.

#include <functional>

namespace platform {

using Easer = std::function<double(double)>;

enum class EaseMode { In, Out, InOut };

class Easing {
public:
    static Easer linear();
    static Easer sine(EaseMode mode = EaseMode::InOut);
    // exponent 2 is quadratic, 3 cubic and so on.
    static Easer power(EaseMode mode = EaseMode::InOut, double exponent = 2.0);
    // Overshoots and swings back; amplitude below 1 counts as 1, period is a fraction of the run.
    static Easer elastic(EaseMode mode = EaseMode::Out, double amplitude = 1.0, double period = 0.3);
    static Easer bounce(EaseMode mode = EaseMode::Out);
};

} // namespace platform
