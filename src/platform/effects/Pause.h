#pragma once
// An effect that only lets time pass: a gap inside a sequence.

#include "platform/effects/Effect.h"

namespace platform {

class Pause : public Effect {
public:
    explicit Pause(TimeMs ms = 0) { setDuration(ms); }
};

} // namespace platform
