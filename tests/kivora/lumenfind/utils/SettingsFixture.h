#pragma once
// The settings-file loader back at its launch state, with a server address set for one test.

#include "kivora/lumenfind/utils/ExternalDataLoader.h"
#include "platform/runtime/RuntimeFacts.h"
#include "support/ScopedEnv.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <string>

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kivora::lumenfind::ExternalDataLoader::reset();
        facts->setDescriptor({"air.com.kivora.Lumenfind.duskHarbor", "1.0.0"});
        kivora::lumenfind::ExternalDataLoader::setRuntimeFacts(facts);
    }
    void TearDown() override {
        kivora::lumenfind::ExternalDataLoader::reset();
        kivora::lumenfind::ExternalDataLoader::setRuntimeFacts(nullptr);
    }
    void setServer(const std::string& url) {
        env.set(kivora::lumenfind::ExternalDataLoader::WEB_SERVER_SETTING, url);
    }

    // No server address but the test's own, whatever the shell has set.
    platform::test::ScopedEnv env{kivora::lumenfind::ExternalDataLoader::WEB_SERVER_SETTING};

    std::shared_ptr<platform::RuntimeFacts> facts = std::make_shared<platform::RuntimeFacts>();
    platform::test::ScopedPrivateStorage storage;
};
