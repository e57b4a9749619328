#pragma once
// A timed action: calls a function when its turn comes (after its start delay), then ends.

#include "platform/effects/Effect.h"

#include <functional>

namespace platform {

class CallAction : public Effect {
public:
    explicit CallAction(std::function<void()> action = {}, TimeMs durationMs = 0)
        : m_action(std::move(action)) {
        setDuration(durationMs);
    }

protected:
    void started() override {
        if (m_action) m_action();
    }

private:
    std::function<void()> m_action;
};

} // namespace platform
