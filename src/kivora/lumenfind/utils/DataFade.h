#pragma once
// A fade that carries one extra value, so that its end handler knows what it faded for.

#include "platform/effects/Fade.h"

#include <any>
#include <memory>

namespace kivora::lumenfind {

class DataFade : public platform::Fade {
public:
    explicit DataFade(std::shared_ptr<platform::DisplayObject> target = nullptr)
        : platform::Fade(std::move(target)) {}

    std::any data;
};

} // namespace kivora::lumenfind
