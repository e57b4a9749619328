// The game's names and environment settings reach the platform, which knows none of its own.
#include "LumenfindSettings.h"

#include "kivora/lumenfind/level/data/ILevelList.h" // HeadlessGameTest.h uses it without including it

#include "platform/display/FontLibrary.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/system/UrlOpener.h"
#include "support/HeadlessGameTest.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

using platform::Files;
using platform::test::ScopedEnv;
using platform::test::TempDir;

namespace {

class LumenfindSettingsTest : public ::testing::Test {
protected:
    // Each test starts from a process given none of the game's settings, whatever the shell that
    // runs the suite has set (the README's headless runs set LUMENFIND_NO_BROWSER, say).
    ScopedEnv env{LumenfindSettings::DATA_DIR, LumenfindSettings::ASSETS_DIR, LumenfindSettings::FONTS_DIR,
                  LumenfindSettings::DEBUG_LOG, LumenfindSettings::NO_BROWSER};

    void SetUp() override {
        Files::setPrivateDir({});
        Files::setAssetsDir({});
    }
    // The test body's ScopedEnv objects are gone by the time this runs, so the settings are read
    // from the restored environment.
    void TearDown() override {
        // Back to a process that was started without any setting.
        LumenfindSettings::fromEnvironment().handToPlatform();
        platform::describeApplication({});
        platform::Log::setMinimumLevel(platform::LogLevel::Info);
        platform::UrlOpener::setRecordOnly(false);
        Files::setPrivateDir({});
        Files::setAssetsDir({});
    }
    // Destroyed after TearDown, by which time the platform's folder settings no longer name it.
    TempDir folder;
};

TEST_F(LumenfindSettingsTest, FolderSettingsNameThePlatformsFolders) {
    // SDL's pref path lies below the data home: the game's own folder names, in a temporary home.
    ScopedEnv home;
    home.set("XDG_DATA_HOME", (folder / "home").string());
    const struct {
        const char* setting;
        std::function<std::filesystem::path()> handed;
        std::filesystem::path unset;
    } cases[] = {
        {LumenfindSettings::DATA_DIR, [] { return Files::privateDir(); },
         folder / "home" / "kivora" / "lumenfind"},
        {LumenfindSettings::ASSETS_DIR, [] { return Files::assetsDir(); }, {}},
        {LumenfindSettings::FONTS_DIR, [] { return platform::FontLibrary::fontsDir(); },
         "/usr/share/fonts/truetype/dejavu"},
    };
    for (const auto& c : cases) {
        const auto dir = folder / c.setting;
        env.set(c.setting, dir.string());
        LumenfindSettings::fromEnvironment().handToPlatform();
        EXPECT_EQ(c.handed(), dir) << c.setting;
        // An empty value counts as unset: the platform's own folder again.
        env.set(c.setting, "");
        LumenfindSettings::fromEnvironment().handToPlatform();
        EXPECT_NE(c.handed(), dir) << c.setting;
        if (!c.unset.empty()) {
            EXPECT_TRUE(std::filesystem::equivalent(c.handed(), c.unset)) << c.setting;
        }
    }
    // The assets folder beside the executable.
    EXPECT_EQ(Files::assetsDir().filename(), "assets");
}

TEST_F(LumenfindSettingsTest, TheDebugSwitchLogsDebugLines) {
    platform::Log::setMinimumLevel(platform::LogLevel::Info);
    LumenfindSettings::fromEnvironment().handToPlatform();
    ::testing::internal::CaptureStderr();
    platform::Log::debug("SettingsTest", "before the switch");
    env.set(LumenfindSettings::DEBUG_LOG, "1");
    LumenfindSettings::fromEnvironment().handToPlatform();
    env.clear(LumenfindSettings::DEBUG_LOG);
    platform::Log::debug("SettingsTest", "after the switch");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("before the switch"), std::string::npos);
    EXPECT_NE(err.find("after the switch"), std::string::npos);
}

TEST_F(LumenfindSettingsTest, TheNoBrowserSwitchRecordsLinksOnARealDisplayToo) {
    ScopedEnv display;
    display.set("SDL_VIDEODRIVER", "x11");
    platform::UrlOpener::setRecordOnly(false);
    LumenfindSettings::fromEnvironment().handToPlatform();
    EXPECT_FALSE(platform::UrlOpener::recordOnly());
    env.set(LumenfindSettings::NO_BROWSER, "1");
    LumenfindSettings::fromEnvironment().handToPlatform();
    EXPECT_TRUE(platform::UrlOpener::recordOnly());
}

class GameDescribesItselfTest : public kivora::lumenfind::test::HeadlessGameTest {};

TEST_F(GameDescribesItselfTest, TheRunningGameHasHandedItsNamesToThePlatform) {
    // Blanked first, so the names found below must come from this launch and not from an earlier
    // test in the same process.
    platform::describeApplication({});
    launch(0);
    const auto& descriptor = game->context()->get<platform::RuntimeFacts>()->descriptor();
    EXPECT_EQ(descriptor.id, LUMENFIND_APP_ID);
    EXPECT_EQ(descriptor.version, LUMENFIND_VERSION);
    EXPECT_EQ(descriptor.title, "Lumenfind");
    EXPECT_EQ(platform::CurlHttpClient::defaultUserAgent(), "Lumenfind");
}

} // namespace
