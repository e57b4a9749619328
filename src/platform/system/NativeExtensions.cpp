/*
 * Keeps two process-wide maps keyed by extension id, one of registered factories and one of shared
 * contexts already made. createContext() runs the factory on every call, while sharedContext()
 * goes through it once and then answers from the second map. The maps are independent:
 * unregister() and clear() leave shared contexts in place until resetSharedContext() drops them.
 */
#include "platform/system/NativeExtensions.h"

#include "platform/log/Log.h"

#include <map>

namespace platform {

namespace {
std::map<std::string, NativeExtensions::Factory>& factories() {
    static std::map<std::string, NativeExtensions::Factory> registered;
    return registered;
}

// Present once made, even when the extension was absent.
std::map<std::string, std::shared_ptr<ExtensionContext>>& sharedContexts() {
    static std::map<std::string, std::shared_ptr<ExtensionContext>> made;
    return made;
}
} // namespace

void NativeExtensions::registerFactory(const std::string& extensionId, Factory factory) {
    if (!factory) {
        unregister(extensionId);
        return;
    }
    factories()[extensionId] = std::move(factory);
}

void NativeExtensions::registerFactory(const std::string& extensionId, UntypedFactory factory) {
    // Tested before wrapping, because the lambda below would give a non-empty Factory around an
    // empty one, which would be registered and throw std::bad_function_call when run.
    if (!factory) {
        unregister(extensionId);
        return;
    }
    registerFactory(extensionId, Factory([make = std::move(factory)](const std::string&) { return make(); }));
}

void NativeExtensions::unregister(const std::string& extensionId) {
    factories().erase(extensionId);
}

void NativeExtensions::clear() {
    factories().clear();
}

bool NativeExtensions::isAvailable(const std::string& extensionId) {
    return factories().count(extensionId) > 0;
}

std::shared_ptr<ExtensionContext> NativeExtensions::createContext(const std::string& extensionId,
                                                                  const std::string& contextType) {
    auto it = factories().find(extensionId);
    if (it == factories().end()) {
        Log::debug("NativeExtensions", "no extension \"" + extensionId + "\" on this device");
        return nullptr;
    }
    // Copied: a factory may register or unregister extensions while it runs.
    Factory factory = it->second;
    return factory(contextType);
}

std::shared_ptr<ExtensionContext> NativeExtensions::sharedContext(const std::string& extensionId,
                                                                  const std::string& contextType) {
    auto& made = sharedContexts();
    auto it = made.find(extensionId);
    // Presence decides, not the pointer: a stored null is returned as it is, even if a factory has
    // been registered since, and the context type of a later call is ignored.
    if (it != made.end()) return it->second;
    auto context = createContext(extensionId, contextType);
    // Stored only after the factory has returned, so one that throws leaves no entry and the next
    // call tries again.
    return made[extensionId] = std::move(context);
}

void NativeExtensions::resetSharedContext(const std::string& extensionId) {
    sharedContexts().erase(extensionId);
}

} // namespace platform
