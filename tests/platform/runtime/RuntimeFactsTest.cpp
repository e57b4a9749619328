/*
 * Checks what the application is told about its machine, and that unusable values are replaced by
 * fixed fallbacks: 160 dpi and the language "en". Most tests work on a RuntimeFacts object of
 * their own; the last one passes a descriptor to the process-wide parts and therefore has to undo
 * its changes.
 */
#include "platform/runtime/RuntimeFacts.h"

#include "platform/files/Files.h"
#include "platform/net/CurlHttpClient.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

using platform::RuntimeFacts;
using platform::test::TempDir;

namespace {

TEST(RuntimeFactsTest, UnusableDpiFallsBackTo160) {
    const double cases[] = {0.0, -96.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    RuntimeFacts facts;
    for (double dpi : cases) {
        // A good value is set first, so the check tells a reset to 160 from simply ignoring the
        // bad value, which would leave 320.
        facts.setDpi(320);
        facts.setDpi(dpi);
        EXPECT_EQ(facts.dpi(), 160.0) << dpi;
    }
    facts.setDpi(264);
    EXPECT_EQ(facts.dpi(), 264.0);
}

TEST(RuntimeFactsTest, LanguageIsLowerCaseAndEnglishWhenUnknown) {
    RuntimeFacts facts;
    EXPECT_EQ(facts.language(), "en");
    facts.setLanguage("DE");
    EXPECT_EQ(facts.language(), "de");
    facts.setLanguage("");
    EXPECT_EQ(facts.language(), "en");
}

TEST(RuntimeFactsTest, ProbeUnderTheDummyDriverKeepsTheFallbacks) {
    // The dummy driver reports no dpi, and C.UTF-8 no preferred locale.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    RuntimeFacts facts;
    // Values that differ from the fallbacks, so the checks below can pass only if probe itself
    // replaces them.
    facts.setDpi(300);
    facts.setLanguage("fr");
    facts.probe();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(facts.dpi(), 160.0);
    EXPECT_EQ(facts.language(), "en");
    EXPECT_GT(facts.screenWidth(), 0);
    EXPECT_GT(facts.screenHeight(), 0);
}

TEST(RuntimeFactsTest, StartsWithNoDescriptorAndThisMachinesSystem) {
    const RuntimeFacts facts;
    // The application describes itself; the platform has no name of its own.
    EXPECT_TRUE(facts.descriptor().id.empty());
    EXPECT_TRUE(facts.descriptor().version.empty());
    EXPECT_EQ(facts.operatingSystem(), RuntimeFacts::hostOperatingSystem());
    EXPECT_FALSE(facts.operatingSystem().empty());
    EXPECT_EQ(facts.applicationWidth(), 1024);
    EXPECT_EQ(facts.applicationHeight(), 600);
}

// The names reach the process-wide parts that use them: SDL's pref path of the private storage and
// new HTTP clients.
TEST(RuntimeFactsTest, DescribingTheApplicationHandsItsNamesToThePlatform) {
    TempDir home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, since setenv may invalidate the pointer from getenv.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    // Clears a folder set by an earlier test; only without one does privateDir use SDL's pref
    // path, built from the two preference names.
    platform::Files::setPrivateDir({});

    platform::ApplicationDescriptor descriptor{"org.example.game", "2.3.4"};
    descriptor.title = "Game";
    descriptor.userAgent = "Game/2";
    descriptor.preferencesOrganisation = "maker";
    descriptor.preferencesApplication = "game";
    platform::describeApplication(descriptor);

    EXPECT_EQ(platform::CurlHttpClient::defaultUserAgent(), "Game/2");
    const auto dir = platform::Files::privateDir();
    // equivalent compares the folders on disk, not their spelling, so it also requires that
    // privateDir has created the folder.
    EXPECT_TRUE(std::filesystem::equivalent(dir, home / "maker" / "game")) << dir;

    // The names are process-wide, so an empty descriptor takes them back before other tests run.
    platform::describeApplication({});
    if (previous) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

} // namespace
