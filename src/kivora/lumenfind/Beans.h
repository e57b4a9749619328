#pragma once
// The bean provider: the shared beans of the game, in the order they are built.

#include "platform/inject/BeanContext.h"

#include <vector>

namespace kivora::lumenfind {

class Beans {
public:
    static std::vector<platform::BeanContext::Definition> definitions();
};

} // namespace kivora::lumenfind
