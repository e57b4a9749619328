#pragma once
// The static way into the usage statistics (records are dropped until the library has started).

#include <optional>
#include <string>

namespace kivora::mobile {

class FGStats {
public:
    static void userAction();
    static void action(const std::string& name, const std::optional<std::string>& detail = std::nullopt);
    static void startLevel(const std::string& levelName);
    static void finishLevel(const std::string& levelName, int score, int stars, bool lastLevel);
};

} // namespace kivora::mobile
