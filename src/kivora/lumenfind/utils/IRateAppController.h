#pragma once
// The rating gate as the result screens see it.

#include "platform/events/EventDispatcher.h"

namespace kivora::lumenfind {

class IRateAppController : public platform::EventDispatcher {
public:
    // Opens the rating popup when a prompt is due; answers whether it did.
    virtual bool showRateAppPopup() = 0;
};

} // namespace kivora::lumenfind
