/*
 * SetUp builds the test doubles, clears the library's state and hands the doubles to the current
 * FGNetworkContext, so that tests can drive library code and then read back what was recorded. The
 * context, the extension registry and the device-id library are reached through static calls, so
 * they are reset both before and after a test to keep one from leaking into the next.
 */
#pragma once
// A fresh network-library "process" per test without a network, with recording analytics and extension.

#include "kivora/deviceid/DeviceIdLibrary.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/Stats.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/system/AnalyticsService.h"
#include "platform/system/NativeExtensions.h"
#include "platform/timing/Clock.h"
#include "support/FakeHttpClient.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace kivora::mobile::test {

class RecordingAnalytics : public platform::AnalyticsService {
public:
    bool supported = true;
    int continueSeconds = 0;
    std::optional<std::string> sessionKey;
    // Kept in call order with repeats, so a test can check both how often and in what sequence
    // events were logged.
    std::vector<std::pair<std::string, nlohmann::json>> events;

    bool isSupported() const override { return supported; }
    void setSessionContinueSeconds(int seconds) override { continueSeconds = seconds; }
    void startSession(const std::string& key) override { sessionKey = key; }
    void logEvent(const std::string& name, const nlohmann::json& params) override {
        events.emplace_back(name, params);
    }
};

class FakeDeviceExtension : public platform::ExtensionContext {
public:
    std::map<std::string, std::string> answers;
    bool failing = false;
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;

    // The call is recorded before the failure check, so a call that throws still shows up in
    // calls. A function without an entry in answers gives nullopt, which differs from one listed
    // with an empty string.
    std::optional<std::string> call(const std::string& fn, const std::vector<std::string>& args) override {
        calls.emplace_back(fn, args);
        if (failing) throw std::runtime_error("extension broke");
        auto it = answers.find(fn);
        return it == answers.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

class NetworkUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made first and released last in TearDown, so the resets on both sides run while the
        // temporary storage exists.
        m_storage = std::make_unique<platform::test::ScopedPrivateStorage>();
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
        http = std::make_shared<platform::test::FakeHttpClient>();
        analytics = std::make_shared<RecordingAnalytics>();
        platform::NativeExtensions::clear();
        kivora::deviceid::DeviceIdLibrary::resetContext();
        FGNetworkContext::reset();
        // Must come after the reset and after http and analytics are made, because it passes those
        // pointers to whichever context is current at that moment.
        handOverServices();
    }

    void TearDown() override {
        FGNetworkContext::reset();
        platform::NativeExtensions::clear();
        kivora::deviceid::DeviceIdLibrary::resetContext();
        m_storage.reset();
    }

    // The device extension, present from now on.
    std::shared_ptr<FakeDeviceExtension> installDeviceExtension() {
        auto extension = std::make_shared<FakeDeviceExtension>();
        // The factory returns the same captured object every time, so the pointer given to the
        // test sees each call and can change the answers later.
        platform::NativeExtensions::registerFactory(kivora::deviceid::DeviceIdLibrary::EXTENSION_ID,
                                                    [extension] { return extension; });
        kivora::deviceid::DeviceIdLibrary::resetContext();
        return extension;
    }

    // A new process over the same private storage.
    void restart() {
        // The doubles and the extension registry are left alone, so earlier records and an
        // installed extension carry over.
        FGNetworkContext::reset();
        handOverServices();
        kivora::deviceid::DeviceIdLibrary::resetContext();
    }
    // As the application does at start-up.
    void handOverServices() {
        FGNetworkContext::current().setHttpClient(http);
        FGNetworkContext::current().setAnalytics(analytics);
        FGNetworkContext::current().setRuntimeFacts(facts);
    }

    const std::filesystem::path& storagePath() const { return m_storage->path(); }

    std::shared_ptr<platform::test::FakeHttpClient> http;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<platform::RuntimeFacts> facts = std::make_shared<platform::RuntimeFacts>();

private:
    std::unique_ptr<platform::test::ScopedPrivateStorage> m_storage;
};

} // namespace kivora::mobile::test
