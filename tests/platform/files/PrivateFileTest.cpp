/*
 * Checks reading files and JSON under a size cap and a nesting limit. The tests put real files
 * into temporary folders, or build JSON text in memory, then call the static functions of
 * PrivateFile and compare the status, the bytes or value, and the problem text. One case makes a
 * named pipe with mkfifo, so the tests need a POSIX system.
 */
#include "platform/files/PrivateFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <sys/stat.h>

using platform::FileRead;
using platform::JsonRead;
using platform::PrivateFile;
using platform::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Puts depth opening brackets before as many closing ones: nested(3) is [[[]]], valid JSON three
// levels deep. A negative depth would become a huge size in the cast.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

struct ReadCase {
    const char* name;
    std::function<void(const fs::path&)> make; // makes what stands at the path
    FileRead::Status status;
    std::string bytes; // what a read or an over-cap file gives
};

TEST(PrivateFileTest, ReadsAtMostTheCapAndTellsWhatStandsInThePlaceOfAFile) {
    constexpr std::size_t CAP = 16;
    auto text = [](std::string content) {
        // The content is captured by value because the parameter is gone once text() returns. The
        // temporary stream closes at the end of the statement, so the file is complete before it
        // is read.
        return [content](const fs::path& p) { std::ofstream(p, std::ios::binary) << content; };
    };
    const ReadCase cases[] = {
        {"missing", [](const fs::path&) {}, FileRead::Status::Missing, ""},
        {"empty", text(""), FileRead::Status::Read, ""},
        {"at the cap", text("0123456789abcdef"), FileRead::Status::Read, "0123456789abcdef"},
        {"one byte over", text("0123456789abcdefX"), FileRead::Status::TooLarge, "0123456789abcdef"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, FileRead::Status::Failed, ""},
        // Opening a pipe for reading would wait for a writer that never comes.
        {"a pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, FileRead::Status::Failed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so nothing made by the case before stands at the path.
        TempDir dir;
        const fs::path path = dir / "file";
        c.make(path);
        const FileRead read = PrivateFile::read(path, CAP);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.problem.empty(),
                  c.status == FileRead::Status::Read || c.status == FileRead::Status::Missing);
    }
    // A missing folder on the way is a missing file, not a failure.
    TempDir dir;
    std::ofstream(dir / "plain") << "x";
    // The parent here exists but is a plain file, so the lookup fails on the way to the last name;
    // that too must count as Missing.
    EXPECT_EQ(PrivateFile::read(dir / "plain" / "file", CAP).status, FileRead::Status::Missing);
}

TEST(PrivateFileTest, JsonNestedDeeperThanTheLimitIsRefusedBeforeItIsParsed) {
    const int limit = PrivateFile::MAX_DEPTH;
    EXPECT_TRUE(PrivateFile::parseJson(nested(limit)).ok());
    // The object is a level of its own, so limit - 1 arrays inside it reach the limit exactly.
    EXPECT_TRUE(PrivateFile::parseJson("{\"a\":" + nested(limit - 1) + "}").ok());
    for (const std::string& deep :
         {nested(limit + 1), "{\"a\":" + nested(limit) + "}", std::string(10'000'000, '[')}) {
        const JsonRead read = PrivateFile::parseJson(deep);
        EXPECT_EQ(read.status, JsonRead::Status::Failed);
        // The ten million unclosed brackets are also broken JSON; asking for this reason shows
        // that depth is judged first.
        EXPECT_NE(read.problem.find("deeper"), std::string::npos) << read.problem;
    }
    // Brackets inside texts are no nesting, also after an escaped quote.
    const std::string inText = "[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"]";
    const JsonRead text = PrivateFile::parseJson(inText);
    ASSERT_TRUE(text.ok()) << text.problem;
    // 200 brackets, one unescaped quote and 200 braces make 401.
    EXPECT_EQ(text.value[0].get<std::string>().size(), 401u);
}

TEST(PrivateFileTest, AFileOverItsCapOrNotJsonFailsWithItsReason) {
    TempDir dir;
    // 6 + 100 + 2 = 108 bytes: over the cap of 64, under the later one of 1024.
    std::ofstream(dir / "big.json") << "{\"a\":\"" << std::string(100, 'x') << "\"}";
    std::ofstream(dir / "broken.json") << "{\"a\":";
    const JsonRead big = PrivateFile::readJson(dir / "big.json", 64);
    EXPECT_EQ(big.status, JsonRead::Status::Failed);
    EXPECT_NE(big.problem.find("larger than 64 bytes"), std::string::npos) << big.problem;
    const JsonRead broken = PrivateFile::readJson(dir / "broken.json", 64);
    EXPECT_EQ(broken.status, JsonRead::Status::Failed);
    EXPECT_NE(broken.problem.find("not JSON"), std::string::npos) << broken.problem;
    EXPECT_EQ(PrivateFile::readJson(dir / "missing.json", 64).status, JsonRead::Status::Missing);
    EXPECT_EQ(PrivateFile::readJson(dir / "big.json", 1024).value["a"].get<std::string>().size(), 100u);
}

} // namespace
