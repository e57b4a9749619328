/*
 * Checks that a named key-value store keeps its contents across runs, failed writes and damaged
 * files. The tests either write through set and flush or place files straight into the private
 * folder, then close the open stores and open the name again, which acts as a new launch. What is
 * expected covers the store's data and also the main file, its .bak and .tmp neighbours and the
 * numbered .corrupt copies beside them. Two parameterised suites put a list of file states and a
 * list of read faults through the same checks.
 */
#include "platform/store/LocalStore.h"

#include "platform/files/Files.h"
#include "support/LogCapture.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <ostream>
#include <vector>

#include <sys/resource.h>

using nlohmann::json;
using platform::Files;
using platform::JsonRead;
using platform::LocalStore;
using platform::PrivateFile;
using platform::test::LogCapture;
using platform::test::ScopedPrivateStorage;
namespace fs = std::filesystem;

namespace {

// Goes around the store on purpose, so a test can leave any bytes on disk. The temporary stream
// closes at the end of the statement, so the text is in the file before the caller goes on; binary
// mode keeps bytes such as 0xff as given.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class LocalStoreTest : public ::testing::Test {
protected:
    fs::path mainFile() const { return storage / "lmfLocal.json"; }
    fs::path backupFile() const { return storage / "lmfLocal.json.bak"; }
    fs::path tempFile() const { return storage / "lmfLocal.json.tmp"; }

    // What a new run of the game reads from the files as they are now.
    json reopened() {
        // An open name gives back the instance already in memory, so without closing first this
        // would return unsaved values instead of what is on disk.
        LocalStore::closeAll();
        // Returned by value: the copy stays usable after the store pointer is gone. The
        // dereference needs a store that has data, so this is not for unavailable storage or
        // refused names.
        return *LocalStore::open("lmfLocal")->data();
    }

    ScopedPrivateStorage storage;
};

TEST_F(LocalStoreTest, FlushedValuesSurviveANewRun) {
    auto store = LocalStore::open("lmfLocal");
    // Two opens of one name share one object, so callers cannot overwrite each other from separate
    // copies.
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
    // The test still holds the dirty store here, yet its value is not found again: closing does
    // not write pending changes.
    EXPECT_FALSE(reopened().contains("installDate"));
}

TEST_F(LocalStoreTest, FlushAllWritesEveryStoreWithChanges) {
    // The returned pointers are dropped at once, so the stores and their changes have to be kept
    // alive by LocalStore itself until flushAll.
    LocalStore::open("lmfLocal")->set("music", true);
    LocalStore::open("rateStore")->set("timesPlayed", 3);
    LocalStore::flushAll();
    EXPECT_FALSE(LocalStore::open("lmfLocal")->dirty());
    // Closing makes the two reads below come from the files rather than from memory.
    LocalStore::closeAll();
    EXPECT_EQ(*LocalStore::open("rateStore")->get("timesPlayed"), 3);
    EXPECT_EQ(*LocalStore::open("lmfLocal")->get("music"), true);
}

TEST_F(LocalStoreTest, FlushKeepsThePreviousFileAsBackup) {
    auto store = LocalStore::open("lmfLocal");
    store->set("fx", true);
    store->flush();
    store->set("fx", false);
    store->flush();
    // The first flush wrote fx true; the second moved that file to the backup and put fx false in
    // the main file. The backup is thus one flush behind, and no temporary file is left over.
    EXPECT_EQ(json::parse(*Files::readFile(backupFile()))["fx"], true);
    EXPECT_EQ(json::parse(*Files::readFile(mainFile()))["fx"], false);
    EXPECT_FALSE(fs::exists(tempFile()));
}

// The states a flush can leave behind when the process dies part-way: each must read as the old or
// the new content, never as an empty or broken store.
struct Interrupted {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* mainText; // nullptr: no main file
    const char* backupText;
    const char* tempText;
    // Holds both for the first read and again after the following flush.
    const char* expectedFx;
};

class InterruptedFlushTest : public LocalStoreTest, public ::testing::WithParamInterface<Interrupted> {};

TEST_P(InterruptedFlushTest, LeavesOldOrNewContentReadable) {
    const auto& c = GetParam();
    // The files have to be in place before reopened(), which reads them. A null text leaves that
    // file out.
    if (c.mainText) writeText(mainFile(), c.mainText);
    if (c.backupText) writeText(backupFile(), c.backupText);
    if (c.tempText) writeText(tempFile(), c.tempText);

    LogCapture log;
    const json data = reopened();
    // Stops the test if the key is missing, because operator[] on a const json must not be used
    // with an absent key.
    ASSERT_TRUE(data.contains("fx")) << data.dump();
    EXPECT_EQ(data["fx"], c.expectedFx);

    // The next flush puts a complete main file back.
    auto store = LocalStore::open("lmfLocal");
    // Another key gives the flush a change to write; fx must come through with it, as the whole
    // object is written.
    store->set("music", true);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopened()["fx"], c.expectedFx);
}

// The expected values fix the order of reading: a usable main file wins, then the backup, and the
// temporary file is not used even when it is complete. In MainFileMissingBackupPresent the
// temporary file holds a whole "new", yet "old" from the backup is expected.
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
    // Has to exist before the store is opened, since the problem is reported while the file is
    // read.
    LogCapture log;
    const json data = reopened();
    EXPECT_EQ(data["tutorialShown"], true);
    EXPECT_GE(log.problemCount(), 1u);
    // readFile gives an optional, so a missing copy fails the comparison instead of being
    // dereferenced.
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-1"), "{not json");
}

TEST_F(LocalStoreTest, BrokenFilesWithoutAUsableBackupGiveAnEmptyStoreAndAreAllKept) {
    writeText(mainFile(), "[1,2,3]"); // valid JSON, but not a store object
    // Not JSON either, so there is nothing to restore from. Each of the two files is set aside
    // under its own name, the backup as .bak.corrupt-1.
    writeText(backupFile(), "\xff\xfe");
    LogCapture log;
    EXPECT_TRUE(reopened().empty());
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-1"), "[1,2,3]");
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.bak.corrupt-1"), "\xff\xfe");

    // A second breakage does not overwrite the first copy.
    writeText(mainFile(), "garbage");
    // Run just for its effect: this open moves the new broken file aside, under number 2 because 1
    // is taken.
    reopened();
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-1"), "[1,2,3]");
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-2"), "garbage");
}

// The ways a store file can fail to be read besides bad content. Each leaves the player's progress in
// the backup, which is restored, and is never made the backup itself.
struct Unread {
    const char* name;
    // Puts the fault at the main file's path. It runs after the backup is written, and must leave
    // the backup alone.
    std::function<void(const fs::path& main)> make;
    LocalStore::Reader reader; // empty: the store's own
};

// GoogleTest finds this by the argument's namespace and uses it to name the case in its output;
// otherwise it would dump the object's raw bytes.
void PrintTo(const Unread& c, std::ostream* out) {
    *out << c.name;
}

class UnreadStoreTest : public LocalStoreTest, public ::testing::WithParamInterface<Unread> {};

TEST_P(UnreadStoreTest, IsSetAsideAndTheBackupRestoredAndNeverBecomesTheBackup) {
    const auto& c = GetParam();
    const std::string progress = R"({"powerupData":{"freezeAmount":4},"2":{"lockedImageMode":false}})";
    writeText(backupFile(), progress);
    c.make(mainFile());

    LogCapture log;
    // A case with its own reader has to build the store through the constructor, which takes one;
    // the other cases go through open as the game does.
    auto store = c.reader ? std::make_shared<LocalStore>("lmfLocal", c.reader) : LocalStore::open("lmfLocal");
    ASSERT_NE(store->get("powerupData"), nullptr) << "the store was taken for empty";
    EXPECT_EQ(*store->data(), json::parse(progress));
    // Exactly one problem: setting the file aside and restoring the backup are reported together,
    // not as two.
    EXPECT_EQ(log.problemCount(), 1u);
    EXPECT_TRUE(log.contains("restored from its backup"));
    EXPECT_TRUE(fs::exists(storage / "lmfLocal.json.corrupt-1")) << "the unread file is kept";

    // Two saves later the backup holds the first save, never the unread file.
    store->set("fx", false);
    // First save: the main file becomes the progress plus fx. The unread file was already moved
    // away, so the backup still equals the restored progress.
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(json::parse(*Files::readFile(backupFile())), json::parse(progress));
    store->set("music", false);
    ASSERT_TRUE(store->flush());
    // After the second save the backup is the main file of the first: freezeAmount 4 and fx false,
    // without music.
    const json backup = json::parse(*Files::readFile(backupFile()));
    EXPECT_EQ(backup["powerupData"]["freezeAmount"], 4);
    EXPECT_EQ(backup["fx"], false);
    EXPECT_EQ(reopened()["2"]["lockedImageMode"], false);
}

// The filler is pasted in unescaped, so it must not contain quotes or backslashes. The amount 9
// differs from the backup's 4, so a store that wrongly took this text would show it.
std::string padded(const std::string& filler) {
    return R"({"powerupData":{"freezeAmount":9},"pad":")" + filler + "\"}";
}

// The oversized case uses a filler as long as the cap, so the JSON around it takes the file past
// the limit. The folder case has a subfolder inside, so a plain remove would not clear it.
INSTANTIATE_TEST_SUITE_P(
    Faults, UnreadStoreTest,
    ::testing::Values(
        Unread{"OutOfMemory",
               [](const fs::path& p) { writeText(p, R"({"powerupData":{"freezeAmount":9}})"); },
               [](const fs::path& p, std::size_t cap) -> JsonRead {
                   // Just the main file fails: "lmfLocal.json" has the extension ".json" while
                   // "lmfLocal.json.bak" has ".bak", so the backup still goes through the real
                   // reader.
                   if (p.extension() == ".json") throw std::bad_alloc();
                   return PrivateFile::readJson(p, cap);
               }},
        Unread{"AFolderInItsPlace", [](const fs::path& p) { fs::create_directories(p / "inside"); }, {}},
        Unread{"OverItsCap",
               [](const fs::path& p) { writeText(p, padded(std::string(PrivateFile::STORE_CAP, 'x'))); },
               {}},
        Unread{"TooDeep",
               [](const fs::path& p) {
                   // The limit of arrays inside the store object: one level too deep.
                   const auto depth = static_cast<std::size_t>(PrivateFile::MAX_DEPTH);
                   // The store object is itself one level, so MAX_DEPTH arrays inside it make
                   // MAX_DEPTH + 1 levels in all.
                   writeText(p, R"({"powerupData":{"freezeAmount":9},"deep":)" + std::string(depth, '[') +
                                    std::string(depth, ']') + "}");
               },
               {}}),
    [](const auto& info) { return std::string(info.param.name); });

// In a child process: the limit is process-wide. Exits 0 when the flush failed as it should.
[[noreturn]] void flushOverFileSizeLimit(LocalStore& store) {
    // The signal's default action ends the process; when it is ignored, the write returns an error
    // that flush can handle.
    std::signal(SIGXFSZ, SIG_IGN); // as the application has it
    // Soft and hard limit of 64 bytes per file, far below the 4096 characters set next, so the
    // write cannot complete.
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    LogCapture log;
    store.set("pad", std::string(4096, 'x'));
    const bool flushed = store.flush();
    // The exit code carries the result to the parent: 0 needs a failed flush, changes still marked
    // dirty and at least one logged problem.
    std::exit(!flushed && store.dirty() && log.problemCount() >= 1 ? 0 : 1);
}

TEST_F(LocalStoreTest, AFlushThatCannotWriteKeepsTheFilesAndTheChanges) {
    auto store = LocalStore::open("lmfLocal");
    store->set("1", json{{"lockedImageMode", false}});
    ASSERT_TRUE(store->flush());
    store->set("2", json{{"lockedImageMode", false}});
    ASSERT_TRUE(store->flush());
    // After two flushes the main file holds keys 1 and 2 and the backup holds key 1, so damage to
    // either would show against these copies.
    const auto mainBefore = Files::readFile(mainFile());
    const auto backupBefore = Files::readFile(backupFile());

    // A file-size limit stops the write part-way.
    EXPECT_EXIT(flushOverFileSizeLimit(*store), ::testing::ExitedWithCode(0), "");
    // The child works on the same folder but on its own copy of the store's memory, so the files
    // are what it could have changed for this process.
    EXPECT_EQ(Files::readFile(mainFile()), mainBefore);
    EXPECT_EQ(Files::readFile(backupFile()), backupBefore);
    EXPECT_FALSE(fs::exists(tempFile()));

    // In this process: a folder where the temporary file goes.
    fs::create_directory(tempFile());
    LogCapture log;
    store->set("3", json{{"lockedImageMode", false}});
    EXPECT_FALSE(store->flush());
    // The mark must survive the failure, since it is what makes the later flush write key 3.
    EXPECT_TRUE(store->dirty());
    EXPECT_GE(log.problemCount(), 1u);
    EXPECT_EQ(Files::readFile(mainFile()), mainBefore);
    EXPECT_EQ(Files::readFile(backupFile()), backupBefore);
    // Clears the obstacle so that the retry below can create its temporary file.
    fs::remove(tempFile());
    ASSERT_TRUE(store->flush()) << "the changes are still there for the next flush";
    EXPECT_TRUE(reopened().contains("3"));
}

TEST_F(LocalStoreTest, OnlyTheLatestBrokenCopiesAreKept) {
    // Copies left by earlier runs, with a gap and an unrelated name that must survive.
    writeText(storage / "lmfLocal.json.corrupt-2", "two");
    writeText(storage / "lmfLocal.json.corrupt-7", "seven");
    writeText(storage / "lmfLocal.json.corrupt-x", "not a copy");
    // Numbering goes on from the highest copy present, 7, and does not fill the gap. The four runs
    // make 8, 9, 10 and 11, and the newest three stay, so 2, 7 and 8 are gone at the end.
    for (int run = 0; run < 4; ++run) {
        writeText(mainFile(), "broken " + std::to_string(run));
        EXPECT_TRUE(reopened().empty());
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(storage.path()))
        kept.push_back(entry.path().filename().string());
    // Directory order is unspecified. Sorting is by text, which is why 10 and 11 come before 9 in
    // the expected list.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"lmfLocal.json.corrupt-10", "lmfLocal.json.corrupt-11",
                                              "lmfLocal.json.corrupt-9", "lmfLocal.json.corrupt-x"}));
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-11"), "broken 3");
    EXPECT_EQ(Files::readFile(storage / "lmfLocal.json.corrupt-9"), "broken 1");
}

TEST_F(LocalStoreTest, UnsafeNamesGiveAStoreWithoutData) {
    LogCapture log;
    // Path separators of both kinds, parent folders, a leading dot and a control character are
    // among the refused names.
    for (const char* name : {"../lmfLocal", "a/b", "..", "", ".hidden", "a\\b", "tab\tname"}) {
        auto store = LocalStore::open(name);
        ASSERT_NE(store, nullptr) << name;
        EXPECT_EQ(store->data(), nullptr) << name;
        // Must be harmless on a store without data; the flush then reports failure rather than
        // writing somewhere.
        store->set("x", 1);
        EXPECT_FALSE(store->flush()) << name;
    }
    EXPECT_TRUE(fs::is_empty(storage.path()));
    // Where "../lmfLocal" would have ended up had the name been joined to the folder as it is.
    EXPECT_FALSE(fs::exists(storage.path().parent_path() / "lmfLocal.json"));
}

TEST_F(LocalStoreTest, UnavailableStorageGivesNoDataObject) {
    auto store = LocalStore::open("lmfLocal");
    store->setUnavailable(true);
    EXPECT_EQ(store->data(), nullptr);
    EXPECT_FALSE(store->has("installDate"));
    // Dropped without marking the store dirty, so no later flush would try to save it. Callers
    // have to expect a null data() as well.
    store->set("installDate", "1");
    EXPECT_FALSE(store->dirty());
}

TEST_F(LocalStoreTest, RemoveDropsAKey) {
    auto store = LocalStore::open("lmfLocal");
    store->set("1", json{{"lockedImageMode", false}});
    store->flush();
    store->remove("1");
    EXPECT_TRUE(store->dirty());
    store->flush();
    // The backup still holds key 1 from the first flush, so this also shows that the newer main
    // file is the one read.
    EXPECT_FALSE(reopened().contains("1"));
}

} // namespace
