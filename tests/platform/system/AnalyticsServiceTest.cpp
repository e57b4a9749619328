/*
 * Checks that the desktop analytics service reports itself as unsupported and turns its calls into
 * debug lines at most, without writing out the session key.
 */
#include "platform/system/UnsupportedAnalyticsService.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using platform::LogLevel;
using platform::test::LogCapture;

namespace {

TEST(AnalyticsServiceTest, TheDesktopServiceIsUnsupportedAndOnlyWritesDebugLines) {
    platform::UnsupportedAnalyticsService service;
    EXPECT_FALSE(service.isSupported());
    LogCapture log;
    service.setSessionContinueSeconds(600);
    service.startSession("analytics-key-value");
    service.logEvent("Level Completed Event", {{"level", "Level 1"}, {"score", 120}});
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.level, LogLevel::Debug) << line.message;
        EXPECT_EQ(line.message.find("analytics-key-value"), std::string::npos);
    }
    // The loop above also passes when nothing was logged, so this makes sure that at least the
    // event left a line.
    EXPECT_TRUE(log.contains("Level Completed Event"));
}

} // namespace
