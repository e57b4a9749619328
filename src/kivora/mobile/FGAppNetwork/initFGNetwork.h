#pragma once
// Starts the maker's network library: the analytics bridge, then the signed calls and statistics.

#include <optional>
#include <string>

namespace kivora::mobile {

// Without a server address the setting applies; without a secret the library stays idle.
void initFGNetwork(int appId, const std::optional<std::string>& appSecret,
                   const std::optional<std::string>& analyticsKey = std::nullopt,
                   const std::optional<std::string>& serverUrl = std::nullopt);

} // namespace kivora::mobile
