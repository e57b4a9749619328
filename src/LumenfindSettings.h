#pragma once
// The game's own names and its start-up settings from the environment, handed to the platform
// before anything of it starts: the platform knows no game of its own.

#include "platform/runtime/RuntimeFacts.h"

#include <filesystem>

struct LumenfindSettings {
    // The environment settings the README lists.
    static constexpr const char* DATA_DIR = "LUMENFIND_DATA_DIR";
    static constexpr const char* ASSETS_DIR = "LUMENFIND_ASSETS_DIR";
    static constexpr const char* FONTS_DIR = "LUMENFIND_FONTS_DIR";
    static constexpr const char* DEBUG_LOG = "LUMENFIND_DEBUG";
    static constexpr const char* NO_BROWSER = "LUMENFIND_NO_BROWSER";

    platform::ApplicationDescriptor descriptor = gameDescriptor();
    // Empty: the platform's own choice.
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::filesystem::path fontsDir;
    bool debug = false;     // debug lines are logged too
    bool noBrowser = false; // links are recorded, never opened

    // Application id and version of this build, window title, user agent, preferences folder.
    static platform::ApplicationDescriptor gameDescriptor();
    // The descriptor with the settings of this process's environment (an empty one counts as unset
    // for the folders; the switches count when present at all).
    static LumenfindSettings fromEnvironment();

    void handToPlatform() const;
};
