#pragma once
// A node's own mute and volume; an unset one is inherited from the node above.

#include <optional>

namespace kivora::lumenfind {

struct ChannelSettings {
    std::optional<bool> mute;
    std::optional<double> volume; // 0..1

    bool empty() const { return !mute && !volume; }
};

} // namespace kivora::lumenfind
