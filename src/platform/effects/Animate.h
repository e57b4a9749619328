#pragma once
// Animates one number through a setter, from a start to an end value (the start read by a getter
// when none is given); an owner, when set, ends the animation safely once it is gone.

#include "platform/effects/Effect.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class Animate : public Effect {
public:
    using Setter = std::function<void(double)>;
    using Getter = std::function<double()>;

    Animate() = default;
    Animate(Setter setter, double from, double to);
    Animate(Setter setter, Getter getter, double to);

    void setSetter(Setter setter) { m_setter = std::move(setter); }
    void setFrom(std::optional<double> from) { m_from = from; }
    void setTo(double to) { m_to = to; }
    std::optional<double> from() const { return m_from; }
    double to() const { return m_to; }
    // The object the setter works on; once it is gone the setter is never called again.
    template <typename T> void setOwner(const std::shared_ptr<T>& owner) {
        m_owner = std::static_pointer_cast<const void>(owner);
        m_hasOwner = true;
    }

protected:
    void started() override;
    void update(double fraction) override;
    bool targetGone() const override { return m_hasOwner && m_owner.expired(); }

private:
    Setter m_setter;
    Getter m_getter;
    std::optional<double> m_from;
    double m_to = 0;
    double m_start = 0;
    std::weak_ptr<const void> m_owner;
    bool m_hasOwner = false;
};

} // namespace platform
