/*
 * Checks wavDurationMs on byte strings built in memory and on files in a temporary directory. Most
 * strings come from the shared WAV helper, and the cuts and patches made to them rely on its
 * 44-byte header.
 */
#include "platform/audio/WavDuration.h"

#include "platform/audio/WavTestFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct WavCase {
    const char* name;
    std::string bytes;
    std::optional<TimeMs> expected;
};

std::string withExtraChunk() {
    // An odd-sized chunk before "fmt " is padded to an even length.
    auto wav = test::wavBytes(250);
    std::string extra = "LIST";
    test::putLe(extra, 3, 4);
    extra += "abc";
    extra.push_back('\0');
    // The first 12 bytes hold "RIFF", the size and "WAVE", so the extra chunk lands right before
    // "fmt ". Its size field says 3 while it fills 4 bytes; a reader that skips only 3 misses the
    // next chunk.
    return wav.substr(0, 12) + extra + wav.substr(12);
}

std::string withOversizedData() {
    // A writer that never filled in the data size: the samples present count.
    auto wav = test::wavBytes(500);
    auto at = wav.find("data") + 4;
    // The size now reads 4294967295, while 500 ms at 8000 Hz is 4000 frames, or 8000 bytes.
    wav[at] = wav[at + 1] = wav[at + 2] = wav[at + 3] = static_cast<char>(0xff);
    return wav;
}

TEST(WavDurationTest, ReadsTheLengthFromTheHeaderOrGivesNothing) {
    // Of the cut headers, 30 bytes end inside the "fmt " chunk, while 36 keep it whole and lose
    // only the data chunk.
    const WavCase cases[] = {
        {"plain", test::wavBytes(1000), 1000},
        {"other rate", test::wavBytes(120, 44100), 120},
        {"padded chunk first", withExtraChunk(), 250},
        {"data size too large", withOversizedData(), 500},
        {"not riff", "RIFX" + test::wavBytes(100).substr(4), std::nullopt},
        {"truncated header", test::wavBytes(100).substr(0, 30), std::nullopt},
        {"empty", "", std::nullopt},
        {"no data chunk", test::wavBytes(100).substr(0, 36), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wavDurationMs(std::string_view(c.bytes)), c.expected) << c.name;
}

TEST(WavDurationTest, ReadsAFileAndAnswersNothingForAMissingOne) {
    test::TempDir dir;
    EXPECT_EQ(wavDurationMs(test::writeWav(dir / "a.wav", 750)), 750);
    EXPECT_EQ(wavDurationMs(dir / "missing.wav"), std::nullopt);
}

} // namespace
} // namespace platform
