/*
 * Checks the assertion macro from both sides: a false condition has to end the process with a
 * readable message, and a true one has to let it continue. The failing cases run as death tests,
 * in a child process whose error output is matched against a pattern.
 */
#include "platform/log/Assert.h"

#include "support/AssertionTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AssertDeathTest : public ::testing::Test {
protected:
    void SetUp() override { LF_REQUIRE_ASSERTIONS(); }
};

TEST_F(AssertDeathTest, ABrokenInvariantStopsWithItsMessageFileAndLine) {
    const std::string part = "leftGroup";
    EXPECT_DEATH(LF_ASSERT(part.empty(), "the part " + part + " is missing"),
                 "AssertTest\\.cpp:[0-9]+: the part leftGroup is missing \\(part\\.empty\\(\\)\\)");
}

TEST_F(AssertDeathTest, ACapturedLogStillShowsWhyTheProgramStopped) {
    EXPECT_DEATH(
        {
            platform::test::LogCapture capture;
            LF_ASSERT(1 + 1 == 3, "arithmetic");
        },
        "assertion failed: .*arithmetic");
}

TEST_F(AssertDeathTest, AHoldingInvariantEvaluatesItsConditionOnceAndGoesOn) {
    int evaluations = 0;
    // The condition has a side effect on purpose: a macro that evaluated it twice would leave the
    // counter at 2.
    LF_ASSERT(++evaluations == 1, "evaluated once");
    EXPECT_EQ(evaluations, 1);
}

} // namespace
