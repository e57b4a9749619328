#pragma once
// A native extension's context: named functions with text arguments, and status notices as events.

#include "platform/events/EventDispatcher.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class ExtensionContext : public EventDispatcher {
public:
    // Nothing when the function is unknown or gives no result.
    virtual std::optional<std::string> call(const std::string& functionName,
                                            const std::vector<std::string>& args = {}) = 0;
    // Releases what the extension holds; the context answers nothing afterwards.
    virtual void dispose() {}
};

} // namespace platform
