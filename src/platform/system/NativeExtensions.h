#pragma once
// The registry of native extensions by extension id. This machine registers none; tests register fakes.

#include "platform/system/ExtensionContext.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class NativeExtensions {
public:
    // Makes a context of the given context type (empty for an extension that takes none).
    using Factory = std::function<std::shared_ptr<ExtensionContext>(const std::string& contextType)>;
    // An extension that makes every context alike, whatever its context type.
    using UntypedFactory = std::function<std::shared_ptr<ExtensionContext>()>;

    // Replaces a factory already registered under the id.
    static void registerFactory(const std::string& extensionId, Factory factory);
    static void registerFactory(const std::string& extensionId, UntypedFactory factory);
    static void unregister(const std::string& extensionId);
    static void clear();
    static bool isAvailable(const std::string& extensionId);
    // A new context of that extension and context type, or null when the device has no such extension.
    static std::shared_ptr<ExtensionContext> createContext(const std::string& extensionId,
                                                           const std::string& contextType = "");
    // The one context of that extension for the whole process, made at the first call with that call's
    // context type; null (and not asked for again) when the device has no such extension.
    static std::shared_ptr<ExtensionContext> sharedContext(const std::string& extensionId,
                                                           const std::string& contextType = "");
    // Drops it, so that the next sharedContext() makes a new one (tests).
    static void resetSharedContext(const std::string& extensionId);
};

} // namespace platform
