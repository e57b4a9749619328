#pragma once
// For the death tests of LF_ASSERT: skips the test in a build that drops the assertions, and forks
// the thread-safe way (the game keeps worker threads).

#include "platform/log/Assert.h"

#include <gtest/gtest.h>

#define LF_REQUIRE_ASSERTIONS()                                                                              \
    do {                                                                                                     \
        if (!LF_ASSERTIONS_ENABLED) GTEST_SKIP() << "this build drops the assertions";                       \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                      \
    } while (false)
