#pragma once
// One subscription a level holds (on its clock, its background or a hidden object); dropped at destroy.

#include "platform/events/Connection.h"

#include <string>

namespace kivora::lumenfind {

struct LevelListener {
    int id = 0;
    std::string type;
    // What was listened to, so that one subscription can end on its own.
    const void* target = nullptr;
    platform::Connection listener;
};

} // namespace kivora::lumenfind
