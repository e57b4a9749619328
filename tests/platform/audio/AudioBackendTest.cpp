/*
 * Runs a table of source strings through AudioBackend::isWebAddress, covering scheme case, a
 * missing host, other schemes, and spaces or control characters inside an address.
 */
#include "platform/audio/AudioBackend.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AudioBackendTest, OnlyHttpAndHttpsAddressesAreStreamed) {
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com/a.mp3", true},
        {"HTTPS://example.com/a.mp3", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/a.mp3", false},
        {"javascript:alert(1)", false},
        {"/tmp/a.wav", false},
        {"http://example.com/a b.mp3", false},
        {"http://example.com/\n.mp3", false},
        {"", false},
    };
    // EXPECT lets the loop go on after a mismatch, so the printed source tells which row failed.
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(AudioBackend::isWebAddress(source), expected) << source;
}

} // namespace
} // namespace platform
