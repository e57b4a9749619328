/*
 * Checks that saved values survive restarts, interrupted writes and damaged files. Tests write
 * through a store or place main, backup and temporary files by hand, then use reopened, which
 * closes all stores and reads the disk as a new run would. Stores are shared by name until closed,
 * so a test that skips this step would only see memory.
 */
#include "platform/store/LocalStore.h"

#include "platform/files/Files.h"
#include "support/LogCapture.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

using nlohmann::json;
using platform::Files;
using platform::LocalStore;
using platform::test::LogCapture;
using platform::test::ScopedPrivateStorage;
namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text) {
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    // Binary mode keeps the bytes exactly as given.
    std::ofstream(path, std::ios::binary) << text;
}

class LocalStoreTest : public ::testing::Test {
protected:
    fs::path mainFile() const { return storage / "lmfLocal.json"; }
    fs::path backupFile() const { return storage / "lmfLocal.json.bak"; }
    fs::path tempFile() const { return storage / "lmfLocal.json.tmp"; }

    // What a new run of the game reads from the files as they are now.
    json reopened() {
        // Closing does not flush, so unsaved changes are dropped here, as they would be if the
        // process ended. The data is returned as a copy that no longer depends on the store.
        LocalStore::closeAll();
        return *LocalStore::open("lmfLocal")->data();
    }

    ScopedPrivateStorage storage;
};

TEST_F(LocalStoreTest, FlushedValuesSurviveANewRun) {
    auto store = LocalStore::open("lmfLocal");
    // Opening the same name twice gives the same object, so two users of a store cannot overwrite
    // each other's values.
    EXPECT_EQ(store, LocalStore::open("lmfLocal"));
    store->set("installDate", "1798761600000");
    store->set("powerupData", json{{"freezeAmount", 2}});
    EXPECT_TRUE(store->dirty());
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(store->dirty());

    const json data = reopened();
    EXPECT_EQ(data["installDate"], "1798761600000");
    EXPECT_EQ(data["powerupData"]["freezeAmount"], 2);
}

TEST_F(LocalStoreTest, UnflushedValuesAreVisibleButLostWithoutAFlush) {
    auto store = LocalStore::open("lmfLocal");
    store->set("installDate", "1");
    ASSERT_NE(store->get("installDate"), nullptr);
    EXPECT_TRUE(store->dirty());
    EXPECT_FALSE(reopened().contains("installDate"));
}

TEST_F(LocalStoreTest, FlushAllWritesEveryStoreWithChanges) {
    // No pointer is kept here, so flushAll can write these changes only because the open stores
    // are held by name.
    LocalStore::open("lmfLocal")->set("music", true);
    LocalStore::open("rateStore")->set("timesPlayed", 3);
    LocalStore::flushAll();
    EXPECT_FALSE(LocalStore::open("lmfLocal")->dirty());
    LocalStore::closeAll();
    EXPECT_EQ(*LocalStore::open("rateStore")->get("timesPlayed"), 3);
    EXPECT_EQ(*LocalStore::open("lmfLocal")->get("music"), true);
}

// The second flush turns the first file into the backup: true ends up in the backup and false in
// the main file, with no temporary file left over.
TEST_F(LocalStoreTest, FlushKeepsThePreviousFileAsBackup) {
    auto store = LocalStore::open("lmfLocal");
    store->set("fx", true);
    store->flush();
    store->set("fx", false);
    store->flush();
    EXPECT_EQ(json::parse(*Files::readFile(backupFile()))["fx"], true);
    EXPECT_EQ(json::parse(*Files::readFile(mainFile()))["fx"], false);
    EXPECT_FALSE(fs::exists(tempFile()));
}

// The states a flush can leave behind when the process dies part-way: each must read as the old or
// the new content, never as an empty or broken store.
struct Interrupted {
    // Becomes the last part of the test's name, so it must be unique and contain only letters,
    // digits and underscores.
    const char* name;
    const char* mainText; // nullptr: no main file
    const char* backupText;
    const char* tempText;
    const char* expectedFx;
};

class InterruptedFlushTest : public LocalStoreTest, public ::testing::WithParamInterface<Interrupted> {};

// Places the files of one interrupted state, reads them as a new run, then saves once more to show
// that the store is still usable.
TEST_P(InterruptedFlushTest, LeavesOldOrNewContentReadable) {
    const auto& c = GetParam();
    // A null pointer means that the file does not exist, while an empty string creates a file of
    // zero bytes; the two are different cases.
    if (c.mainText) writeText(mainFile(), c.mainText);
    if (c.backupText) writeText(backupFile(), c.backupText);
    if (c.tempText) writeText(tempFile(), c.tempText);

    LogCapture log;
    const json data = reopened();
    ASSERT_TRUE(data.contains("fx")) << data.dump();
    EXPECT_EQ(data["fx"], c.expectedFx);

    // The next flush puts a complete main file back.
    auto store = LocalStore::open("lmfLocal");
    // Another key is changed, so fx can be found afterwards only if the recovered content was
    // written back along with it.
    store->set("music", true);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopened()["fx"], c.expectedFx);
}

// The temporary file is not used as a source, even when it is complete: in the row with only a
// backup and a temporary file the old content wins. The new content counts once it has become the
// main file.
INSTANTIATE_TEST_SUITE_P(
    States, InterruptedFlushTest,
    ::testing::Values(
        Interrupted{"TempFileHalfWritten", R"({"fx":"old"})", R"({"fx":"older"})", R"({"fx":"ne)", "old"},
        Interrupted{"TempFileCompleteNotRenamed", R"({"fx":"old"})", nullptr, R"({"fx":"new"})", "old"},
        Interrupted{"MainFileMissingBackupPresent", nullptr, R"({"fx":"old"})", R"({"fx":"new"})", "old"},
        Interrupted{"MainFileTruncated", R"({"fx":"new","mu)", R"({"fx":"old"})", nullptr, "old"},
        Interrupted{"MainFileEmpty", "", R"({"fx":"old"})", nullptr, "old"},
        Interrupted{"RenamedBeforeFolderSync", R"({"fx":"new"})", R"({"fx":"old"})", nullptr, "new"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalStoreTest, ABrokenFileFallsBackToTheBackupAndIsKeptAside) {
    writeText(mainFile(), "{not json");
    writeText(backupFile(), R"({"tutorialShown":true})");
    LogCapture log;
    const json data = reopened();
    EXPECT_EQ(data["tutorialShown"], true);
    EXPECT_GE(log.problemCount(), 1u);
    // The broken text is kept unchanged under a numbered name, so nothing is lost when the backup
    // takes over.
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-1"), "{not json");
}

// Text that parses but is not an object counts as broken too. With both files unusable the store
// starts empty, and each file gets its own numbered copy.
TEST_F(LocalStoreTest, BrokenFilesWithoutAUsableBackupGiveAnEmptyStoreAndAreAllKept) {
    writeText(mainFile(), "[1,2,3]"); // valid JSON, but not a store object
    writeText(backupFile(), "\xff\xfe");
    LogCapture log;
    EXPECT_TRUE(reopened().empty());
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-1"), "[1,2,3]");
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.bak.corrupt-1"), "\xff\xfe");

    // A second breakage does not overwrite the first copy.
    writeText(mainFile(), "garbage");
    reopened();
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-1"), "[1,2,3]");
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-2"), "garbage");
}

// Numbers go on from the highest one found, here 7, so the four broken runs become 8, 9, 10 and
// 11. Only the last three stay, which removes 2, 7 and 8, and the name ending in x is left alone
// because it has no number.
TEST_F(LocalStoreTest, OnlyTheLatestBrokenCopiesAreKept) {
    // Copies left by earlier runs, with a gap and an unrelated name that must survive.
    writeText(storage / "lmfLocal.json.corrupt-2", "two");
    writeText(storage / "lmfLocal.json.corrupt-7", "seven");
    writeText(storage / "lmfLocal.json.corrupt-x", "not a copy");
    for (int run = 0; run < 4; ++run) {
        writeText(mainFile(), "broken " + std::to_string(run));
        EXPECT_TRUE(reopened().empty());
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(storage.path()))
        kept.push_back(entry.path().filename().string());
    // Folder order is not defined, so the names are sorted first. They sort as text, which puts 10
    // and 11 before 9.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"lmfLocal.json.corrupt-10", "lmfLocal.json.corrupt-11",
                                              "lmfLocal.json.corrupt-9", "lmfLocal.json.corrupt-x"}));
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-11"), "broken 3");
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-9"), "broken 1");
}

// Names that could leave the folder, hide a file or hold control characters give a store object
// without data. Callers need no null check on the store: set does nothing harmful and flush
// reports failure.
TEST_F(LocalStoreTest, UnsafeNamesGiveAStoreWithoutData) {
    LogCapture log;
    for (const char* name : {"../lmfLocal", "a/b", "..", "", ".hidden", "a\\b", "tab\tname"}) {
        auto store = LocalStore::open(name);
        ASSERT_NE(store, nullptr) << name;
        EXPECT_EQ(store->data(), nullptr) << name;
        store->set("x", 1);
        EXPECT_FALSE(store->flush()) << name;
    }
    EXPECT_TRUE(fs::is_empty(storage.path()));
    // This is where "../lmfLocal" would have ended up had the name been used as a path.
    EXPECT_FALSE(fs::exists(storage.path().parent_path() / "lmfLocal.json"));
}

TEST_F(LocalStoreTest, UnavailableStorageGivesNoDataObject) {
    auto store = LocalStore::open("lmfLocal");
    store->setUnavailable(true);
    EXPECT_EQ(store->data(), nullptr);
    EXPECT_FALSE(store->has("installDate"));
    // With no data object the value has nowhere to go, so the store must not report a change that
    // it could never save.
    store->set("installDate", "1");
    EXPECT_FALSE(store->dirty());
}

TEST_F(LocalStoreTest, RemoveDropsAKey) {
    auto store = LocalStore::open("lmfLocal");
    store->set("1", json{{"lockedImageMode", false}});
    // The key must be on disk first; otherwise its absence at the end would prove nothing about
    // the removal.
    store->flush();
    store->remove("1");
    EXPECT_TRUE(store->dirty());
    store->flush();
    EXPECT_FALSE(reopened().contains("1"));
}

} // namespace
