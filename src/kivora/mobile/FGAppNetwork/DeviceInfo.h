#pragma once
// Describes the device to the maker's server: the device record, the device id and its id file.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kivora::mobile {

// What DeviceInfo keeps for the run (held by the library's context).
struct DeviceInfoState {
    bool read = false;
    int xRes = 0;
    int yRes = 0;
    int dpi = 0;
    std::string language;
    std::string uuid;
    std::optional<int> os;
    std::optional<std::string> model;
    std::optional<std::string> country;
};

class DeviceInfo {
public:
    // The network library's own operating-system codes.
    static constexpr int ANDROID = 0;
    static constexpr int IOS = 3;
    static constexpr int BLACKBERRY = 4;
    static constexpr int UNKNOWN = 5;

    static constexpr int DEVICE_ID_LENGTH = 10;
    static constexpr const char* ID_FILE = "dev_id.txt";

    // A new record at each call.
    static nlohmann::json getInfoObject();

    // From the device extension, kept once it answers; none while it gives nothing.
    static std::optional<std::string> getModel();
    static std::optional<std::string> getCountry();
    // Opens the store page of a product through the device extension; failures are swallowed.
    static void goToNookStore(const std::string& ean);

    static int os();
    static int osFor(const std::string& versionText);
    // The version number of the application descriptor, read at each call.
    static std::string app_version();

    static const std::string& deviceId();
    static int xRes();
    static int yRes();
    static int dpi();
    static const std::string& language();

    // The first DEVICE_ID_LENGTH digits after "0." of fraction, padded with "0".
    static std::string getRandomId(double fraction);

private:
    static DeviceInfoState& state();
    static std::string getIdFromExtension();
    static std::string getIdFromFile();
};

} // namespace kivora::mobile
