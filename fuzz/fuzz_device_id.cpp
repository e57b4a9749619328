// "dev_id.txt", the device id file.
#include "NetworkFuzz.h"

#include "kivora/mobile/FGAppNetwork/DeviceInfo.h"

// Writes the input as the id file in an emptied folder, and resets the network context before and
// after reading it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzz::freshPrivateDir();
    fuzz::writeFile(dir / "dev_id.txt", fuzz::bytesOf(data, size));
    kivora::mobile::FGNetworkContext::reset();
    (void)kivora::mobile::DeviceInfo::deviceId();
    (void)kivora::mobile::DeviceInfo::getInfoObject().dump();
    kivora::mobile::FGNetworkContext::reset();
    return 0;
}
