/*
 * Checks which asset and private names are accepted, where the two base folders come from, and how
 * a file is replaced on disk. The folders are process-wide settings of Files, so each test points
 * them at its own temporary folders and clears them afterwards. Failures are made with real files,
 * by putting a file where a folder is needed or the reverse, and captured log lines show that a
 * refusal was reported.
 */
#include "platform/files/Files.h"

#include "platform/files/PrivateFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using platform::Files;
using platform::test::LogCapture;
using platform::test::TempDir;
namespace fs = std::filesystem;

namespace {

// The stream is a temporary, closed at the end of the statement, so the file is complete on
// return. Binary mode keeps the bytes as given.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(assets / "levels" / "level_3");
        writeText(assets / "levels" / "level_3" / "background.jpg", "jpeg");
        Files::setAssetsDir(assets.path());
        Files::setPrivateDir(storage.path());
    }
    // Runs before the fixture's folders are destroyed, so the settings do not outlive the paths
    // they name.
    void TearDown() override {
        Files::setAssetsDir({});
        Files::setPrivateDir({});
    }

    TempDir assets;
    TempDir storage;
    TempDir outside;
};

TEST_F(FilesTest, AssetPathsResolveInsideTheAssetsFolder) {
    const fs::path expected = assets / "levels/level_3/background.jpg";
    for (const char* path : {"/assets/levels/level_3/background.jpg", "levels/level_3/background.jpg",
                             "./levels//level_3/background.jpg"}) {
        auto resolved = Files::assetPath(path);
        ASSERT_TRUE(resolved) << path;
        // Compares the files themselves and not the spelling, as the same file can be reached by
        // different paths.
        EXPECT_TRUE(fs::equivalent(*resolved, expected)) << path;
    }
    // A full path that already points inside the folder is accepted as it is.
    auto full = Files::assetPath(expected.string());
    ASSERT_TRUE(full);
    EXPECT_TRUE(fs::equivalent(*full, expected));
}

TEST_F(FilesTest, AnAssetPathResolvedBeforeLeadsIntoTheAssetsFolderInForceNow) {
    TempDir other;
    writeText(other / "levels" / "level_3" / "background.jpg", "other");
    // This first call gives any remembered result a chance to exist; changing the folder next must
    // make it invalid.
    ASSERT_TRUE(Files::assetPath("levels/level_3/background.jpg"));
    Files::setAssetsDir(other.path());
    auto resolved = Files::assetPath("levels/level_3/background.jpg");
    ASSERT_TRUE(resolved);
    EXPECT_TRUE(fs::equivalent(*resolved, other / "levels/level_3/background.jpg"));
    // A path refused once is refused, and said so, every time.
    for (int i = 0; i < 2; ++i) {
        // A new capture for each round makes the count per call, so a remembered refusal that
        // stayed silent would give 0.
        LogCapture log;
        EXPECT_FALSE(Files::assetPath("../secret.txt"));
        EXPECT_EQ(log.problemCount(), 1u);
    }
}

TEST_F(FilesTest, AssetPathsThatLeaveTheFolderAreRefusedWithALogLine) {
    // The file exists, so a path leading to it is refused for where it lies and not because
    // nothing is there.
    writeText(outside / "secret.txt", "secret");
    // The path through this link contains no "..", so checking the text alone would accept it; the
    // link has to be followed.
    fs::create_symlink(outside.path(), assets / "levels" / "escape");
    const std::string cases[] = {
        "../secret.txt",
        "/assets/../secret.txt",
        "levels/../../secret.txt",
        (outside / "secret.txt").string(),
        "/etc/passwd",
        "levels/escape/secret.txt", // a link inside the folder that leads out
        "",
        std::string("levels/level_3/back\nground.jpg"),
    };
    for (const auto& path : cases) {
        LogCapture log;
        EXPECT_FALSE(Files::assetPath(path)) << path;
        EXPECT_EQ(log.problemCount(), 1u) << path;
    }
}

TEST_F(FilesTest, PrivateNamesStayInsideTheStorage) {
    auto inside = Files::privatePath("lmfLocal.json");
    ASSERT_TRUE(inside);
    EXPECT_EQ(*inside, storage / "lmfLocal.json");
    LogCapture log;
    // "a/../../b" goes down one folder and up two, ending outside although it starts inside. The
    // empty name would mean the storage folder itself.
    for (const char* name : {"../lmfLocal.json", "/tmp/lmfLocal.json", "a/../../b", ""}) {
        EXPECT_FALSE(Files::privatePath(name)) << name;
        EXPECT_FALSE(Files::writePrivate(name, "x")) << name;
    }
    // A refused write must not leave even an empty file or folder behind.
    EXPECT_TRUE(fs::is_empty(storage.path()));
}

TEST_F(FilesTest, FoldersComeFromTheApplicationsSettingsWhenNotSetByTheTest) {
    const fs::path data = outside / "data" / "nested";
    // Private folder first, then assets. Folders set directly come before these, and these before
    // the built-in choice.
    Files::setConfiguredDirs(data, assets.path());
    EXPECT_EQ(Files::privateDir(), storage.path()); // the test's own folder still wins
    Files::setPrivateDir({});
    Files::setAssetsDir({});
    EXPECT_EQ(Files::privateDir(), data);
    EXPECT_TRUE(fs::is_directory(data)); // made when missing
    EXPECT_EQ(Files::assetsDir(), assets.path());
    Files::setConfiguredDirs({}, {});
    // Without either, the assets folder is the one beside the executable.
    EXPECT_EQ(Files::assetsDir().filename(), "assets");
}

TEST_F(FilesTest, AStorageFolderThatCannotBeMadeIsReportedOnce) {
    // A plain file under this name makes creating the folder fail.
    writeText(outside / "data", "a file where the folder should be");
    Files::setPrivateDir(outside / "data");
    LogCapture log;
    // Ten rounds of one read and one write make twenty attempts, yet only the first may report the
    // folder.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(platform::PrivateFile::readPrivate("lmfLocal.json", 1024).status,
                  platform::FileRead::Status::Missing);
        EXPECT_FALSE(Files::writePrivate("lmfLocal.json", "{}"));
    }
    // Only this message is counted, because the failed writes may log lines of their own.
    std::size_t reports = 0;
    for (const auto& line : log.lines())
        if (line.message.find("cannot create the private storage folder") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1u);
}

TEST_F(FilesTest, PrivateFilesRoundTripBytes) {
    // The length is passed because construction from the literal alone would stop at the NUL and
    // keep 4 of the 8 bytes.
    const std::string bytes("caf\xe9\0end", 8); // single-byte text with a NUL inside
    ASSERT_TRUE(Files::writePrivate("fgappstats.fgs", bytes));
    EXPECT_EQ(Files::readFile(storage / "fgappstats.fgs"), bytes);
}

TEST_F(FilesTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
    // The "sub" folder does not exist yet, so the write has to create it.
    const fs::path file = storage / "sub" / "store.json";
    ASSERT_TRUE(Files::writeFileAtomic(file, "one"));
    ASSERT_TRUE(Files::writeFileAtomic(file, "two"));
    EXPECT_EQ(Files::readFile(file), "two");
    EXPECT_FALSE(fs::exists(Files::tempPathFor(file)));
    EXPECT_FALSE(fs::exists(Files::backupPathFor(file)));
}

TEST_F(FilesTest, AtomicWriteKeepsThePreviousFileAsBackup) {
    const fs::path file = storage / "store.json";
    ASSERT_TRUE(Files::writeFileAtomic(file, "one", true));
    EXPECT_FALSE(fs::exists(Files::backupPathFor(file))); // nothing before the first write
    ASSERT_TRUE(Files::writeFileAtomic(file, "two", true));
    ASSERT_TRUE(Files::writeFileAtomic(file, "three", true));
    EXPECT_EQ(Files::readFile(file), "three");
    // The backup goes back one step only: after the third write it holds "two", and "one" is gone.
    EXPECT_EQ(Files::readFile(Files::backupPathFor(file)), "two");
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileAlone) {
    const fs::path file = storage / "store.json";
    ASSERT_TRUE(Files::writeFileAtomic(file, "old"));
    // The temporary file cannot be made where a folder of its name stands.
    fs::create_directory(Files::tempPathFor(file));
    LogCapture log;
    // A backup is asked for as well, so the failure must not leave the old file moved away to its
    // backup name.
    EXPECT_FALSE(Files::writeFileAtomic(file, "new", true));
    EXPECT_EQ(Files::readFile(file), "old");
    EXPECT_GE(log.problemCount(), 1u);
}

} // namespace
