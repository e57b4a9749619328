// A resource bundle ("assets/bundles/<name>.json"), read through every typed getter.
#include "FuzzSupport.h"

#include "platform/resources/ResourceBundles.h"

// Keys come from the bundle itself, and each goes through all five getters whatever type its value
// has. The reload has to follow the write, since the same bundle name is used for every input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::writeFile(fuzz::sandbox() / "assets" / "bundles" / "fuzz.json", fuzz::bytesOf(data, size));
    platform::ResourceBundles::reload();
    for (const auto& key : platform::ResourceBundles::keys("fuzz")) {
        (void)platform::ResourceBundles::getString("fuzz", key);
        (void)platform::ResourceBundles::getInt("fuzz", key);
        (void)platform::ResourceBundles::getNumber("fuzz", key);
        (void)platform::ResourceBundles::getFilePath("fuzz", key);
        (void)platform::ResourceBundles::getFileText("fuzz", key);
    }
    return 0;
}
