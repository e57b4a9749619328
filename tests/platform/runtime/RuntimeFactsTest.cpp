#include "platform/runtime/RuntimeFacts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::RuntimeFacts;

namespace {

class RuntimeFactsTest : public ::testing::Test {
protected:
    void SetUp() override { RuntimeFacts::resetCurrent(); }
    void TearDown() override { RuntimeFacts::resetCurrent(); }
};

TEST_F(RuntimeFactsTest, UnusableDpiFallsBackTo160) {
    const double cases[] = {0.0, -96.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    auto& facts = RuntimeFacts::current();
    for (double dpi : cases) {
        facts.setDpi(320);
        facts.setDpi(dpi);
        EXPECT_EQ(facts.dpi(), 160.0) << dpi;
    }
    facts.setDpi(264);
    EXPECT_EQ(facts.dpi(), 264.0);
}

TEST_F(RuntimeFactsTest, LanguageIsLowerCaseAndEnglishWhenUnknown) {
    auto& facts = RuntimeFacts::current();
    EXPECT_EQ(facts.language(), "en");
    facts.setLanguage("DE");
    EXPECT_EQ(facts.language(), "de");
    facts.setLanguage("");
    EXPECT_EQ(facts.language(), "en");
}

TEST_F(RuntimeFactsTest, ProbeUnderTheDummyDriverKeepsTheFallbacks) {
    // The dummy driver reports no dpi, and C.UTF-8 no preferred locale.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    auto& facts = RuntimeFacts::current();
    facts.setDpi(300);
    facts.setLanguage("fr");
    facts.probe();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(facts.dpi(), 160.0);
    EXPECT_EQ(facts.language(), "en");
    EXPECT_GT(facts.screenWidth(), 0);
    EXPECT_GT(facts.screenHeight(), 0);
}

TEST_F(RuntimeFactsTest, StartsWithTheDescriptorAndThisMachinesSystem) {
    const auto& facts = RuntimeFacts::current();
    EXPECT_EQ(facts.descriptor().id, LUMENFIND_APP_ID);
    EXPECT_EQ(facts.descriptor().version, LUMENFIND_VERSION);
    EXPECT_EQ(facts.operatingSystem(), RuntimeFacts::hostOperatingSystem());
    EXPECT_FALSE(facts.operatingSystem().empty());
    EXPECT_EQ(facts.applicationWidth(), 1024);
    EXPECT_EQ(facts.applicationHeight(), 600);
}

TEST_F(RuntimeFactsTest, ResetForgetsWhatATestChanged) {
    RuntimeFacts::current().setOperatingSystem("IOS 16.0");
    RuntimeFacts::current().setApplicationSize(800, 480);
    RuntimeFacts::resetCurrent();
    EXPECT_EQ(RuntimeFacts::current().operatingSystem(), RuntimeFacts::hostOperatingSystem());
    EXPECT_EQ(RuntimeFacts::current().applicationWidth(), 1024);
}

} // namespace
