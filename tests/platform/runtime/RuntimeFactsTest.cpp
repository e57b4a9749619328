#include "platform/runtime/RuntimeFacts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::RuntimeFacts;

namespace {

TEST(RuntimeFactsTest, UnusableDpiFallsBackTo160) {
    const double cases[] = {0.0, -96.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    RuntimeFacts facts;
    for (double dpi : cases) {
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
    facts.setDpi(300);
    facts.setLanguage("fr");
    facts.probe();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(facts.dpi(), 160.0);
    EXPECT_EQ(facts.language(), "en");
    EXPECT_GT(facts.screenWidth(), 0);
    EXPECT_GT(facts.screenHeight(), 0);
}

TEST(RuntimeFactsTest, StartsWithTheDescriptorAndThisMachinesSystem) {
    const RuntimeFacts facts;
    EXPECT_EQ(facts.descriptor().id, LUMENFIND_APP_ID);
    EXPECT_EQ(facts.descriptor().version, LUMENFIND_VERSION);
    EXPECT_EQ(facts.operatingSystem(), RuntimeFacts::hostOperatingSystem());
    EXPECT_FALSE(facts.operatingSystem().empty());
    EXPECT_EQ(facts.applicationWidth(), 1024);
    EXPECT_EQ(facts.applicationHeight(), 600);
}

} // namespace
