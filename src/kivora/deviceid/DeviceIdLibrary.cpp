#include "kivora/deviceid/DeviceIdLibrary.h"

#include "platform/system/NativeExtensions.h"

#include <memory>
#include <vector>

namespace kivora::deviceid {

namespace {
struct SharedContext {
    bool made = false;
    std::shared_ptr<platform::ExtensionContext> context;
};

SharedContext& shared() {
    static SharedContext s;
    return s;
}

// One context for the whole process, made at the first call; absent on machines without the extension.
std::string callExtension(const std::string& function, const std::vector<std::string>& args = {}) {
    auto& s = shared();
    if (!s.made) {
        s.context = platform::NativeExtensions::createContext(DeviceIdLibrary::EXTENSION_ID);
        s.made = true;
    }
    if (!s.context) return "";
    return s.context->call(function, args).value_or("");
}
} // namespace

void DeviceIdLibrary::resetContext() {
    shared() = SharedContext{};
}

std::string DeviceIdLibrary::getDeviceId() {
    return callExtension("getDeviceId");
}

std::string DeviceIdLibrary::getDeviceModel() {
    return callExtension("getDeviceModel");
}

std::string DeviceIdLibrary::getCountry() {
    return callExtension("getCountry");
}

std::string DeviceIdLibrary::goToNookStore(const std::string& ean) {
    return callExtension("goToNookStore", {ean});
}

} // namespace kivora::deviceid
