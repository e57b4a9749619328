#pragma once
// A private storage folder of its own for each test, and run-time flags back at their launch values.

#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/files/Files.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/store/LocalStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

class BeansFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh folder per test, so that suites running side by side never share one.
        m_dir.emplace();
        platform::Files::setPrivateDir(m_dir->path());
        platform::LocalStore::closeAll();
        kivora::lumenfind::LMFGlobals::reset();
    }
    void TearDown() override {
        platform::LocalStore::closeAll();
        kivora::lumenfind::LMFGlobals::reset();
        platform::Files::setPrivateDir({});
        m_dir.reset();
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
    std::optional<platform::test::TempDir> m_dir;
};
