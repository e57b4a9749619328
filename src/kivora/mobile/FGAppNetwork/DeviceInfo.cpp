/*
 * Gathers facts about the device and hands them out, singly or as one JSON object. state() fills
 * the context's shared record on first use; the device id comes from the extension, else from a
 * private file, else it is made at random and, where possible, written to that file. Model and
 * country are asked for separately when they are needed, and the operating system is looked up
 * without filling the rest. A failing extension call comes back as empty text, so callers see no
 * exception from it.
 */
#include "kivora/mobile/FGAppNetwork/DeviceInfo.h"

#include "kivora/deviceid/DeviceIdLibrary.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/util/Latin1.h"
#include "platform/files/Files.h"
#include "platform/files/PrivateFile.h"
#include "platform/log/Log.h"
#include "platform/runtime/RuntimeFacts.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <random>

namespace kivora::mobile {

namespace {
constexpr const char* TAG = "DeviceInfo";

// One extension call; a failure inside the extension counts as no answer.
template <typename F> std::string askExtension(const char* what, F&& fn) {
    try {
        // Each call makes its own library object inside the try, so a failing constructor is
        // caught as well.
        kivora::deviceid::DeviceIdLibrary library;
        return fn(library);
    } catch (const std::exception& e) {
        platform::Log::info(TAG, std::string("device extension failed on ") + what + ": " + e.what());
    } catch (...) {
        platform::Log::info(TAG, std::string("device extension failed on ") + what);
    }
    return "";
}

// Ten characters that are neither control characters of ASCII nor of Latin-1, not all of them blanks
// (a space or a no-break space): such an id would name no device.
bool isUsableId(const std::string& bytes) {
    if (bytes.size() < static_cast<std::size_t>(DeviceInfo::DEVICE_ID_LENGTH)) return false;
    bool allBlank = true;
    for (int i = 0; i < DeviceInfo::DEVICE_ID_LENGTH; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
        // Ten spaces are refused, while one letter and nine spaces pass. Bytes after the tenth are
        // not looked at.
        if (c != 0x20 && c != 0xA0) allBlank = false;
    }
    return !allBlank;
}
} // namespace

DeviceInfoState& DeviceInfo::state() {
    DeviceInfoState& s = *FGNetworkContext::current().device;
    if (!s.read) {
        // The values are read once, so a later change of screen size or language does not show.
        s.read = true;
        const auto& facts = FGNetworkContext::current().runtimeFacts();
        s.xRes = facts.screenWidth();
        s.yRes = facts.screenHeight();
        s.dpi = static_cast<int>(std::lround(facts.dpi()));
        s.language = facts.language();
        s.uuid = getIdFromExtension();
        if (s.uuid.empty()) s.uuid = getIdFromFile();
    }
    return s;
}

nlohmann::json DeviceInfo::getInfoObject() {
    auto& s = state();
    auto optionalText = [](const std::optional<std::string>& v) {
        return v ? nlohmann::json(*v) : nlohmann::json();
    };
    return {{"model", optionalText(getModel())},
            {"screen_resolution", {{"xRes", s.xRes}, {"yRes", s.yRes}}},
            {"os_code", os()},
            {"os_version", 0},
            {"app_version", app_version()},
            {"uuid", s.uuid},
            {"language", s.language},
            {"dpi", s.dpi},
            {"country", optionalText(getCountry())}};
}

std::optional<std::string> DeviceInfo::getModel() {
    auto& s = state();
    // An empty answer is not kept, so the extension is asked again next time; getCountry does the
    // same.
    if (!s.model) {
        std::string model = askExtension("getDeviceModel", [](auto& lib) { return lib.getDeviceModel(); });
        if (!model.empty()) s.model = model;
    }
    return s.model;
}

std::optional<std::string> DeviceInfo::getCountry() {
    auto& s = state();
    if (!s.country) {
        std::string country = askExtension("getCountry", [](auto& lib) { return lib.getCountry(); });
        if (!country.empty()) s.country = country;
    }
    return s.country;
}

void DeviceInfo::goToNookStore(const std::string& ean) {
    askExtension("goToNookStore", [&](auto& lib) { return lib.goToNookStore(ean); });
}

int DeviceInfo::os() {
    // Goes to the record directly rather than through state(), so asking for the system does not
    // start the search for a device id.
    auto& s = *FGNetworkContext::current().device;
    if (!s.os) s.os = osFor(FGNetworkContext::current().runtimeFacts().operatingSystem());
    return *s.os;
}

int DeviceInfo::osFor(const std::string& versionText) {
    // Case matters and the first hit wins: "QNX 10" gives BLACKBERRY, and a text with none of the
    // three gives UNKNOWN.
    if (versionText.find("IOS") != std::string::npos) return IOS;
    if (versionText.find("QNX") != std::string::npos) return BLACKBERRY;
    if (versionText.find("AND") != std::string::npos) return ANDROID;
    return UNKNOWN;
}

std::string DeviceInfo::app_version() {
    return FGNetworkContext::current().runtimeFacts().descriptor().version;
}

const std::string& DeviceInfo::deviceId() {
    return state().uuid;
}
int DeviceInfo::xRes() {
    return state().xRes;
}
int DeviceInfo::yRes() {
    return state().yRes;
}
int DeviceInfo::dpi() {
    return state().dpi;
}
const std::string& DeviceInfo::language() {
    return state().language;
}

std::string DeviceInfo::getIdFromExtension() {
    return askExtension("getDeviceId", [](auto& lib) { return lib.getDeviceId(); });
}

std::string DeviceInfo::getIdFromFile() {
    // Only the id's own bytes are read, however long the file is.
    const auto file = platform::PrivateFile::readPrivate(ID_FILE, DEVICE_ID_LENGTH);
    const bool present = file.status != platform::FileRead::Status::Missing;
    // TooLarge counts as readable: a longer file still gives the ten bytes wanted.
    const bool readable = file.ok() || file.status == platform::FileRead::Status::TooLarge;
    // Latin-1 characters from 0xA0 up take two bytes in UTF-8, so the returned id can be longer
    // than ten bytes.
    if (readable && isUsableId(file.bytes)) return Latin1::toUtf8(file.bytes);

    std::random_device seed;
    std::mt19937_64 engine(seed());
    std::string id = getRandomId(std::uniform_real_distribution<double>(0.0, 1.0)(engine));
    if (present && !readable) {
        // Whatever stands there is left alone: an id file is never rewritten while it exists.
        platform::Log::warning(TAG, std::string(ID_FILE) + " " + file.problem +
                                        "; the id lasts for this run only");
        return id;
    }
    if (present)
        platform::Log::warning(TAG, std::string(ID_FILE) + " holds no usable device id; making a new one");
    // The digits are plain ASCII, so the file is ISO-8859-1 as it stands.
    if (!platform::Files::writePrivate(ID_FILE, id))
        platform::Log::warning(TAG, std::string("could not write ") + ID_FILE +
                                        "; the id lasts for this run only");
    return id;
}

std::string DeviceInfo::getRandomId(double fraction) {
    std::string digits;
    if (std::isfinite(fraction) && fraction > 0.0 && fraction < 1.0) {
        char buffer[64];
        // Fixed notation is needed because a small value could otherwise come out with an
        // exponent, such as 1.2e-05, and lack the "0." start. A value too small for the buffer
        // leaves digits empty and ends as ten zeros.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, fraction, std::chars_format::fixed);
        std::string text = ec == std::errc() ? std::string(buffer, end) : std::string();
        if (text.rfind("0.", 0) == 0) digits = text.substr(2);
    }
    // 0.123456789012 is cut to 1234567890 and 0.5 is filled up to 5000000000; a fraction not
    // strictly between 0 and 1 gives ten zeros.
    if (digits.size() > static_cast<std::size_t>(DEVICE_ID_LENGTH)) digits.resize(DEVICE_ID_LENGTH);
    while (digits.size() < static_cast<std::size_t>(DEVICE_ID_LENGTH))
        digits.push_back('0');
    return digits;
}

} // namespace kivora::mobile
