#pragma once
// Plays its children one after another; each child's start delay counts within its turn.

#include "platform/effects/CompositeEffect.h"

namespace platform {

class Sequence : public CompositeEffect {
public:
    TimeMs duration() const override;

protected:
    void applyLocal(TimeMs local) override;
    TimeMs nextLocalBoundary(TimeMs t) const override;
};

} // namespace platform
