/*
 * Passes the game's usage records, arguments unchanged, to the static functions of
 * BaseRemoteService. Nothing is checked, stored or filtered here, so any rule about when a record
 * counts belongs there.
 */
#include "kivora/mobile/FGAppNetwork/FGStats.h"

#include "kivora/mobile/FGAppNetwork/BaseRemoteService.h"

namespace kivora::mobile {

void FGStats::userAction() {
    BaseRemoteService::userAction();
}

void FGStats::action(const std::string& name, const std::optional<std::string>& detail) {
    BaseRemoteService::action(name, detail);
}

void FGStats::startLevel(const std::string& levelName) {
    BaseRemoteService::startLevel(levelName);
}

void FGStats::finishLevel(const std::string& levelName, int score, int stars, bool lastLevel) {
    BaseRemoteService::finishLevel(levelName, score, stars, lastLevel);
}

} // namespace kivora::mobile
