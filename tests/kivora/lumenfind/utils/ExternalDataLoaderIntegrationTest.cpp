// The settings file fetched from a loopback server by the curl client. The loop pumps with a short
// real wait because the server runs on other threads; nothing here measures time.
#include "SettingsFixture.h"

#include "platform/net/CurlHttpClient.h"
#include "support/LocalHttpServer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using kivora::lumenfind::ExternalDataLoader;
using platform::test::LocalHttpServer;

namespace {

class ExternalDataLoaderIntegrationTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        client = std::make_shared<platform::CurlHttpClient>();
        ExternalDataLoader::setHttpClient(client);
        // The base address is enough here, because the loader appends the path that PATH spells
        // out for the server's handlers.
        setServer(server.url(""));
    }
    void TearDown() override {
        SettingsFixture::TearDown();
        ExternalDataLoader::setHttpClient(nullptr);
    }
    // Pumps the client until done() holds and returns false once boundMs has passed. The condition
    // is tested before the deadline, so one that already holds succeeds without a pump. Callers
    // assert the result, since the checks after it need a finished load.
    bool pumpUntil(const std::function<bool()>& done, int boundMs = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            client->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    LocalHttpServer server;
    std::shared_ptr<platform::CurlHttpClient> client;
};

const char* const PATH = "/mobile_external_data/LMF/duskHarbor.txt";

TEST_F(ExternalDataLoaderIntegrationTest, FetchesTheFileAfterFailures) {
    // The handler runs on the server's threads, so the count is atomic. It is shared by value
    // because the server is a fixture member and outlives this test's body.
    auto calls = std::make_shared<std::atomic<int>>(0);
    server.on("GET", PATH, [calls](const httplib::Request&, httplib::Response& res) {
        // Requests 1, 2 and 3 get 503 and request 4 gets the file, which is the first try plus
        // three retries.
        if (++*calls < 4) {
            res.status = 503;
            return;
        }
        // The value ends at the first space, so the trailing x must not appear in the looked-up
        // address.
        res.set_content("full_version_url_android=https://store.example/app?id=1 x\n", "text/plain");
    });
    ExternalDataLoader::loadExternalData();
    ASSERT_TRUE(pumpUntil([] { return !ExternalDataLoader::loading(); }));
    EXPECT_EQ(server.requestCount(), 4u);
    EXPECT_EQ(ExternalDataLoader::getDataByTag("full_version_url_android"), "https://store.example/app?id=1");
}

TEST_F(ExternalDataLoaderIntegrationTest, GivesUpAfterTheFourthFailedRequest) {
    server.reply("GET", PATH, 500, "no");
    ExternalDataLoader::loadExternalData();
    ASSERT_TRUE(pumpUntil([] { return !ExternalDataLoader::loading(); }));
    // Loading has already ended, so these extra pumps give a fifth request the chance to show
    // itself before the count is checked.
    for (int i = 0; i < 20; ++i)
        client->pump();
    EXPECT_EQ(server.requestCount(), 4u);
    // The body of a failed reply must not become settings text.
    EXPECT_EQ(ExternalDataLoader::getDataByTag("no"), "");
}

TEST_F(ExternalDataLoaderIntegrationTest, UnreachableServer) {
    // No reply ever comes from this port, so a failed connection has to use up the same three
    // retries as an error status.
    setServer("http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()));
    ExternalDataLoader::reset();
    ExternalDataLoader::loadExternalData();
    ASSERT_TRUE(pumpUntil([] { return !ExternalDataLoader::loading(); }));
    EXPECT_EQ(ExternalDataLoader::retryCount(), 3);
    EXPECT_EQ(ExternalDataLoader::getDataByTag("x"), "");
}

} // namespace
