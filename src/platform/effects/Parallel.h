#pragma once
// Plays its children together; it lasts as long as its longest child.

#include "platform/effects/CompositeEffect.h"

namespace platform {

class Parallel : public CompositeEffect {
public:
    TimeMs duration() const override;

protected:
    void applyLocal(TimeMs local) override;
    TimeMs nextLocalBoundary(TimeMs t) const override;
};

} // namespace platform
