/*
 * Gathers the game's names and its environment settings into one value and writes them to the
 * platform's static settings. fromEnvironment() reads and handToPlatform() writes; the game's
 * constructor calls both before it makes the application.
 */
#include "LumenfindSettings.h"

#include "platform/display/FontLibrary.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/system/UrlOpener.h"

#include <cstdlib>

namespace {
std::filesystem::path folderSetting(const char* name) {
    // getenv() answers null for an unset name, and a path must not be built from a null pointer.
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}
} // namespace

platform::ApplicationDescriptor LumenfindSettings::gameDescriptor() {
    platform::ApplicationDescriptor d{LUMENFIND_APP_ID, LUMENFIND_VERSION};
    d.title = "Lumenfind";
    d.userAgent = "Lumenfind";
    d.preferencesOrganisation = "kivora";
    d.preferencesApplication = "lumenfind";
    return d;
}

LumenfindSettings LumenfindSettings::fromEnvironment() {
    LumenfindSettings settings;
    settings.dataDir = folderSetting(DATA_DIR);
    settings.assetsDir = folderSetting(ASSETS_DIR);
    settings.fontsDir = folderSetting(FONTS_DIR);
    // Presence alone counts, so even a value of "0" switches debug lines on.
    settings.debug = std::getenv(DEBUG_LOG) != nullptr;
    settings.noBrowser = std::getenv(NO_BROWSER) != nullptr;
    return settings;
}

void LumenfindSettings::handToPlatform() const {
    platform::describeApplication(descriptor);
    platform::Files::setConfiguredDirs(dataDir, assetsDir);
    platform::FontLibrary::setFontsDir(fontsDir);
    // The switches only ever turn something on: a test's own choice stays otherwise.
    if (debug) platform::Log::setMinimumLevel(platform::LogLevel::Debug);
    if (noBrowser) platform::UrlOpener::setRecordOnly(true);
}
