#include "platform/log/Assert.h"

#include "platform/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

void assertionFailed(const char* condition, std::string_view message, const char* file, int line) {
    const std::string text =
        std::string(file) + ":" + std::to_string(line) + ": " + std::string(message) + " (" + condition + ")";
    Log::error("assert", text);
    // A test that captures the log still shows why the program stopped.
    std::fprintf(stderr, "assertion failed: %s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace platform
