// Every file the game keeps in its private storage, broken in the ways a file breaks besides bad
// content: over its size cap, nested too deep, or unreadable (a pipe in its place). Read as the game
// reads it, each gives its documented fallback with one log line, and the player's progress stays.
#include "kivora/deviceid/DeviceIdLibrary.h"
#include "kivora/lumenfind/utils/RateStore.h"
#include "kivora/mobile/FGAppNetwork/DeviceInfo.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/IJSONRpcProxy.h"
#include "kivora/mobile/FGAppNetwork/Stats.h"
#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"
#include "platform/files/Files.h"
#include "platform/files/PrivateFile.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/store/LocalStore.h"
#include "platform/system/LocalNotifications.h"
#include "platform/system/NativeExtensions.h"
#include "platform/timing/Clock.h"
#include "support/LogCapture.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

using nlohmann::json;
using platform::LocalStore;
using platform::PrivateFile;
namespace fs = std::filesystem;
namespace mobile = kivora::mobile;

namespace {

enum class Fault { OverCap, TooDeep, Unreadable };

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::OverCap:
        return "over its cap";
    case Fault::TooDeep:
        return "too deep";
    case Fault::Unreadable:
        return "unreadable";
    }
    return "";
}

// The calls the statistics send, answered by nobody.
class RecordingProxy : public mobile::IJSONRpcProxy {
public:
    void setServerURL(const std::string&) override {}
    std::optional<std::string> call(const std::string& method, const json& params, bool,
                                    const json&) override {
        calls.emplace_back(method, params);
        return std::to_string(calls.size());
    }
    std::vector<std::pair<std::string, json>> calls;
};

struct Row {
    const char* file;
    std::size_t cap;    // 0: not JSON, so it cannot be too deep
    std::string usable; // a JSON object the reader would take, or the text of a file that is no JSON
    std::string backup; // written as the file's backup when not empty
    std::function<void(Fault)> expectFallback; // reads the file as the game does
};

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The usable content made faulty; a JSON object keeps its members, so a reader without a cap or a
// depth limit would take it.
void makeFaulty(const fs::path& path, const Row& row, Fault fault) {
    const bool isJson = row.cap > 0;
    std::string text = row.usable;
    switch (fault) {
    case Fault::OverCap:
        if (isJson)
            text.insert(text.size() - 1, ",\"pad\":\"" + std::string(row.cap, 'x') + "\"");
        else
            text += std::string(4096, 'x');
        writeText(path, text);
        break;
    case Fault::TooDeep: {
        // Inside the object: one level more than the limit.
        const auto depth = static_cast<std::size_t>(PrivateFile::MAX_DEPTH);
        text.insert(text.size() - 1, ",\"deep\":" + std::string(depth, '[') + std::string(depth, ']'));
        writeText(path, text);
        break;
    }
    case Fault::Unreadable:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    }
}

class PrivateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv(mobile::NetworkSettings::APP_ID);
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
        newProcess();
    }
    void TearDown() override {
        newProcess();
        platform::Clock::setCurrent(nullptr);
    }
    // Nothing of the network library or the stores is left from an earlier read.
    static void newProcess() {
        LocalStore::closeAll();
        mobile::FGNetworkContext::reset();
        mobile::FGNetworkContext::current().setRuntimeFacts(std::make_shared<platform::RuntimeFacts>());
        platform::NativeExtensions::clear();
        kivora::deviceid::DeviceIdLibrary::resetContext();
    }

    static const json& progress() {
        static const json p = {{"powerupData", {{"freezeAmount", 4}}}, {"2", {{"lockedImageMode", false}}}};
        return p;
    }

    platform::test::ScopedPrivateStorage storage;
};

TEST_F(PrivateFilesTest, EachGivesItsFallbackWithOneLogLineAndThePlayersProgressStays) {
    const std::string rateStoreFile = std::string(kivora::lumenfind::RateStore::STORE_NAME) + ".json";
    const fs::path dir = storage.path();
    const Row rows[] = {
        {"lmfLocal.json", PrivateFile::STORE_CAP, R"({"powerupData":{"freezeAmount":9}})", progress().dump(),
         [&](Fault) {
             EXPECT_EQ(*LocalStore::open("lmfLocal")->data(), progress()) << "restored from the backup";
             EXPECT_TRUE(fs::exists(dir / "lmfLocal.json.corrupt-1")) << "the broken file is kept";
         }},
        {rateStoreFile.c_str(), PrivateFile::STORE_CAP, R"({"rateStatus":1})", R"({"rateStatus":2})",
         [&](Fault) {
             const json* status =
                 LocalStore::open(kivora::lumenfind::RateStore::STORE_NAME)->get("rateStatus");
             ASSERT_NE(status, nullptr);
             EXPECT_EQ(*status, 2);
             EXPECT_TRUE(fs::exists(dir / (rateStoreFile + ".corrupt-1")));
         }},
        {platform::LocalNotifications::FILE_NAME, PrivateFile::RECORDS_CAP,
         R"({"NOTIFICATION_CODE_LMF_001":{"body":"Play me, please","fireDate":5}})", "",
         [](Fault) {
             // Each use reads the file again; the start-up's cancel and schedule are two.
             platform::LocalNotifications manager;
             manager.cancel("NOTIFICATION_CODE_LMF_001");
             EXPECT_TRUE(manager.codes().empty());
         }},
        {mobile::Stats::FG_STATS_FILE, PrivateFile::RECORDS_CAP,
         R"({"old":{"sid":"s1","time":5,"events":[]}})", "",
         [](Fault) {
             RecordingProxy proxy;
             mobile::Stats stats(proxy);
             ASSERT_FALSE(proxy.calls.empty());
             EXPECT_EQ(proxy.calls[0].first, "Stats.init");
             EXPECT_FALSE(proxy.calls[0].second[0].contains("old_sid")) << "a fresh start";
         }},
        {mobile::NetworkSettings::FILE_NAME, PrivateFile::SETTINGS_CAP, R"({"LUMENFIND_APP_ID":500})", "",
         [](Fault) {
             // Each setting reads the file again.
             EXPECT_EQ(mobile::NetworkSettings::appId(), mobile::NetworkSettings::DEFAULT_APP_ID);
             EXPECT_EQ(mobile::NetworkSettings::analyticsKey(), "");
         }},
        {mobile::DeviceInfo::ID_FILE, 0, "1234567890", "",
         [&](Fault fault) {
             const std::string id = mobile::DeviceInfo::deviceId();
             if (fault == Fault::OverCap) {
                 EXPECT_EQ(id, "1234567890") << "a longer file gives its first ten characters";
             } else {
                 EXPECT_EQ(id.size(), 10u);
                 EXPECT_EQ(fs::status(dir / mobile::DeviceInfo::ID_FILE).type(), fs::file_type::fifo)
                     << "an id file is never rewritten while it exists";
             }
         }},
    };
    for (const auto& row : rows) {
        for (const Fault fault : {Fault::OverCap, Fault::TooDeep, Fault::Unreadable}) {
            if (fault == Fault::TooDeep && row.cap == 0) continue;
            SCOPED_TRACE(std::string(row.file) + " " + faultName(fault));
            for (const auto& entry : fs::directory_iterator(dir))
                fs::remove_all(entry.path());
            writeText(dir / "lmfLocal.json", progress().dump());
            if (!row.backup.empty()) writeText(dir / (std::string(row.file) + ".bak"), row.backup);
            fs::remove(dir / row.file);
            makeFaulty(dir / row.file, row, fault);
            newProcess();

            platform::test::LogCapture log;
            row.expectFallback(fault);
            // The device id's documented answer to a longer file is its first ten characters.
            const bool documented = row.cap == 0 && fault == Fault::OverCap;
            EXPECT_EQ(log.problemCount(), documented ? 0u : 1u);
            if (!documented) {
                EXPECT_TRUE(log.contains(row.file));
            }

            newProcess();
            EXPECT_EQ(*LocalStore::open("lmfLocal")->data(), progress()) << "the player's progress";
        }
    }
}

} // namespace
