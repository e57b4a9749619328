#pragma once
// Typed access to the device-id native extension: device id, model, country and a store page.

#include <string>

namespace kivora::deviceid {

class DeviceIdLibrary {
public:
    static constexpr const char* EXTENSION_ID = "com.kivora.deviceid.DeviceIdContext";

    // Each answers the extension's text, or "" when the extension is absent or gives no result.
    // A failure inside the extension reaches the caller.
    std::string getDeviceId();
    std::string getDeviceModel();
    std::string getCountry();
    // Asks the store to show the product with this number (text).
    std::string goToNookStore(const std::string& ean);

    // Drops the shared extension context so that the next call makes a new one (tests).
    static void resetContext();
};

} // namespace kivora::deviceid
