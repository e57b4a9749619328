#pragma once
// A private storage folder of its own for each test, and run-time flags back at their launch values.

#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/files/Files.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/store/LocalStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class BeansFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::path(::testing::TempDir()) / "lumenfind-beans" /
                (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        platform::Files::setPrivateDir(m_dir);
        platform::LocalStore::closeAll();
        kivora::lumenfind::LMFGlobals::reset();
    }
    void TearDown() override {
        platform::LocalStore::closeAll();
        kivora::lumenfind::LMFGlobals::reset();
        std::filesystem::remove_all(m_dir);
    }

    static std::shared_ptr<platform::LocalStore> store() {
        return platform::LocalStore::open(kivora::lumenfind::GlobalConstants::SO_LOCAL);
    }
    // Writes values as a previous run would have left them, then starts a new "process".
    static void storeBeforeLaunch(const nlohmann::json& values) {
        auto s = store();
        for (const auto& [key, value] : values.items())
            s->set(key, value);
        ASSERT_TRUE(s->flush());
        platform::LocalStore::closeAll();
    }
    // A new launch over a storage holding only these values, run-time flags at their launch values.
    static void launchOver(const nlohmann::json& values) {
        platform::LocalStore::closeAll();
        store()->data()->clear();
        storeBeforeLaunch(values);
        kivora::lumenfind::LMFGlobals::reset();
    }
    // What a new process would read from storage.
    static nlohmann::json storedAfterRestart(const std::string& key) {
        platform::LocalStore::closeAll();
        const auto* value = store()->get(key);
        return value ? *value : nlohmann::json();
    }

private:
    std::filesystem::path m_dir;
};
