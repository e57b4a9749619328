/*
 * Asks a native extension for facts about the device. Each call goes through one helper, where a
 * missing context and a call without a value both end as an empty string, so callers cannot tell
 * these cases apart.
 */
#include "kivora/deviceid/DeviceIdLibrary.h"

#include "platform/system/NativeExtensions.h"

#include <vector>

namespace kivora::deviceid {

namespace {
// Absent on machines without the extension.
std::string callExtension(const std::string& function, const std::vector<std::string>& args = {}) {
    // Looked up on each call, so no context is kept here across resetContext().
    const auto& context = platform::NativeExtensions::sharedContext(DeviceIdLibrary::EXTENSION_ID);
    if (!context) return "";
    return context->call(function, args).value_or("");
}
} // namespace

void DeviceIdLibrary::resetContext() {
    platform::NativeExtensions::resetSharedContext(EXTENSION_ID);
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
