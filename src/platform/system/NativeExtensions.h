#pragma once
// The registry of native extensions by extension id. This machine registers none; tests register fakes.

#include "platform/system/ExtensionContext.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class NativeExtensions {
public:
    using Factory = std::function<std::shared_ptr<ExtensionContext>()>;

    // Replaces a factory already registered under the id.
    static void registerFactory(const std::string& extensionId, Factory factory);
    static void unregister(const std::string& extensionId);
    static void clear();
    static bool isAvailable(const std::string& extensionId);
    // A new context of that extension, or null when the device has no such extension.
    static std::shared_ptr<ExtensionContext> createContext(const std::string& extensionId);
    // The one context of that extension for the whole process, made at the first call; null (and not
    // asked for again) when the device has no such extension.
    static std::shared_ptr<ExtensionContext> sharedContext(const std::string& extensionId);
    // Drops it, so that the next sharedContext() makes a new one (tests).
    static void resetSharedContext(const std::string& extensionId);
};

} // namespace platform
