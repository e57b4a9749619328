/*
 * Checks which addresses UrlOpener accepts and when it records them instead of starting a browser.
 * The recording switch and the recorded list are static, shared by the whole process, so the
 * fixture sets them before each test and puts them back after it.
 */
#include "platform/system/UrlOpener.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::UrlOpener;
using platform::test::LogCapture;

namespace {

// Every test here runs recording-only: no browser may start on a test machine.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::setRecordOnly(true);
        UrlOpener::clearRecorded();
    }
    // Without this the switch and any recorded addresses would carry over into later tests in the
    // process.
    void TearDown() override {
        UrlOpener::setRecordOnly(false);
        UrlOpener::clearRecorded();
    }
};

TEST_F(UrlOpenerTest, OpensOnlyHttpAndHttpsAddresses) {
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://play.example.com/store/apps/details?id=lumenfind", true},
        {"http://example.com/m", true},
        {"HTTP://EXAMPLE.COM/", true},
        {"market://details?id=lumenfind", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https://", false},
        {"https://example.com/\nnext", false},
        {"https://example.com/\x7f", false},
        // A link is held to the same rule as an address the HTTP client fetches: no blanks either.
        {"https://example.com/a b", false},
        {"https://example.com/\tnext", false},
        {"https:///path", false},
    };
    for (const auto& c : cases) {
        // Cleared for each address, so the recorded count is exactly 1 or 0 for this case alone. A
        // refusal logs one problem.
        UrlOpener::clearRecorded();
        LogCapture log;
        EXPECT_EQ(UrlOpener::open(c.url), c.opened) << c.url;
        EXPECT_EQ(UrlOpener::recorded().size(), c.opened ? 1u : 0u) << c.url;
        EXPECT_EQ(log.problemCount(), c.opened ? 0u : 1u) << c.url;
    }
}

TEST_F(UrlOpenerTest, RecordsInsteadOfOpeningUnderTheDummyDriverOrTheSwitch) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied because the setenv calls below may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_TRUE(UrlOpener::recordOnly()); // the switch, set up above
    // With the switch off the driver name alone decides. No address is opened until the dummy
    // driver is set, so no browser can start.
    UrlOpener::setRecordOnly(false);
    EXPECT_FALSE(UrlOpener::recordOnly());
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_TRUE(UrlOpener::recordOnly());
    ASSERT_TRUE(UrlOpener::open("https://example.com/a"));
    EXPECT_EQ(UrlOpener::recorded().back(), "https://example.com/a");
    // A variable that was not set before is removed again rather than left with an empty value.
    if (previous) {
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
}

} // namespace
