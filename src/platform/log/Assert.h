#pragma once
// LF_ASSERT(condition, message): a broken invariant of our own code, a state that only a bug reaches.
// It logs the message with the file and line and aborts. Outside input (files, saves, replies, taps)
// never gets an assertion: it keeps its logged fallback. Builds with NDEBUG drop the check unless
// LUMENFIND_ASSERTIONS keeps it (the builds that carry the tests); the condition is then not evaluated.

#include <string_view>

namespace platform {

[[noreturn]] void assertionFailed(const char* condition, std::string_view message, const char* file,
                                  int line);

} // namespace platform

#if !defined(NDEBUG) || defined(LUMENFIND_ASSERTIONS)
#define LF_ASSERTIONS_ENABLED 1
#define LF_ASSERT(condition, message)                                                                        \
    ((condition) ? static_cast<void>(0)                                                                      \
                 : ::platform::assertionFailed(#condition, (message), __FILE__, __LINE__))
#else
#define LF_ASSERTIONS_ENABLED 0
#define LF_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
