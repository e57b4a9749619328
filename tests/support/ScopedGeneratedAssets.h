#pragma once
// Points the assets folder at the assets the build generated (LUMENFIND_ASSETS_DIR when set) for as long
// as it lives, then back to none. A test that needs a bundle skips when the build has not made it.

#include "platform/files/Files.h"
#include "platform/resources/ResourceBundles.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::test {

class ScopedGeneratedAssets {
public:
    ScopedGeneratedAssets() {
        const char* assets = std::getenv("LUMENFIND_ASSETS_DIR");
        platform::Files::setAssetsDir(assets ? assets : LUMENFIND_GENERATED_ASSETS_DIR);
        platform::ResourceBundles::reload();
    }
    ~ScopedGeneratedAssets() {
        platform::Files::setAssetsDir({});
        platform::ResourceBundles::reload();
    }
    ScopedGeneratedAssets(const ScopedGeneratedAssets&) = delete;
    ScopedGeneratedAssets& operator=(const ScopedGeneratedAssets&) = delete;

    bool has(const std::string& bundle) const {
        return std::filesystem::exists(platform::Files::assetsDir() / "bundles" / (bundle + ".json"));
    }
};

} // namespace platform::test
