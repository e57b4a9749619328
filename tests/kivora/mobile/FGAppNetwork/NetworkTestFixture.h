#pragma once
// A fresh network-library "process" per test, with the real HTTP client and the fake maker's server.

#include "FakeMakerServer.h"

#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "kivora/mobile/FGAppNetwork/Stats.h"
#include "kivora/mobile/FGAppNetwork/initFGNetwork.h"
#include "platform/files/Files.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/system/AnalyticsService.h"
#include "platform/timing/Clock.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace kivora::mobile::test {

// Only the tests know this one; the real secret is a setting.
inline const std::string TEST_SECRET = "T3stS3cretT3stS3cretT3stS3cr3t";

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_storage = std::make_unique<platform::test::ScopedPrivateStorage>();
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
        facts->setOperatingSystem("AND 13");
        FGNetworkContext::reset();
        handOverServices();
        server = std::make_unique<FakeMakerServer>(TEST_SECRET);
    }

    void TearDown() override {
        settle();
        FGNetworkContext::reset();
        for (const auto& p : server->problems())
            ADD_FAILURE() << "server: " << p;
        server.reset();
        m_storage.reset();
    }

    // A new process over the same private storage and server.
    void restart() {
        settle();
        FGNetworkContext::reset();
        handOverServices();
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
    }

    // As the application does at start-up.
    void handOverServices() {
        FGNetworkContext::current().setHttpClient(client);
        FGNetworkContext::current().setRuntimeFacts(facts);
    }

    void start() { initFGNetwork(488, TEST_SECRET, std::nullopt, server->url()); }

    Stats& stats() { return *FGNetworkContext::current().stats; }

    // Runs the loop's HTTP and deferred steps until done() holds (waiting on the sockets only).
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            client->pump();
            platform::Clock::current().runDeferred();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Until every request the server received is answered (or held there) and every answer has
    // been delivered.
    void settle() {
        (void)(pumpUntil([&] {
                   std::size_t held = server ? static_cast<std::size_t>(server->heldCount()) : 0;
                   bool serverDone = !server || server->answered() + held == server->count();
                   return serverDone && client->activeCount() <= held &&
                          !platform::Clock::current().hasDeferred();
               }) ||
               (std::fprintf(stderr, "settle: answered %zu held %d count %zu active %zu deferred %d\n",
                             server ? server->answered() : 0, server ? server->heldCount() : 0,
                             server ? server->count() : 0, client->activeCount(),
                             int(platform::Clock::current().hasDeferred())),
                false));
    }

    // Waits for the n-th request of a method and for every answer to arrive.
    bool waitFor(const std::string& method, std::size_t n) {
        bool ok = pumpUntil([&] { return server->count(method) >= n; });
        settle();
        return ok;
    }

    void advanceSeconds(int s) { platform::Clock::current().advance(platform::TimeMs(s) * 1000); }

    std::optional<std::string> privateFile(const std::string& name) {
        return platform::Files::readFile(storagePath() / name);
    }
    const std::filesystem::path& storagePath() const { return m_storage->path(); }

    std::shared_ptr<platform::CurlHttpClient> client = std::make_shared<platform::CurlHttpClient>();
    std::shared_ptr<platform::RuntimeFacts> facts = std::make_shared<platform::RuntimeFacts>();
    std::unique_ptr<FakeMakerServer> server;

private:
    std::unique_ptr<platform::test::ScopedPrivateStorage> m_storage;
};

} // namespace kivora::mobile::test
