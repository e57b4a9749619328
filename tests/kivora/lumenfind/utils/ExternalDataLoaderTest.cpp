/*
 * Drives the loader through a fake HTTP client, so the test picks each answer and the loader sees
 * it only when pump runs. The base fixture resets the loader's static state and supplies the
 * descriptor whose id yields duskHarbor; this fixture adds the client and loadText, which takes
 * one download from request to stored text. The tests go from name and address building through
 * tag lookup to retries and restarts.
 */
#include "SettingsFixture.h"

#include "platform/files/Files.h"
#include "support/FakeHttpClient.h"
#include "support/LogCapture.h"

#include <memory>

using kivora::lumenfind::ExternalDataLoader;
using platform::test::FakeHttpClient;

namespace {

class ExternalDataLoaderTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        http = std::make_shared<FakeHttpClient>();
        ExternalDataLoader::setHttpClient(http);
    }
    // The base resets the loader while the fake client is still installed; only then is the client
    // taken away.
    void TearDown() override {
        SettingsFixture::TearDown();
        ExternalDataLoader::setHttpClient(nullptr);
    }
    // A failed ASSERT_TRUE leaves only this helper, not the calling test, so the lookups that
    // follow would then fail as well.
    void loadText(const std::string& text) {
        setServer("https://web.example");
        ExternalDataLoader::loadExternalData();
        ASSERT_TRUE(http->last());
        http->respondOk(http->last()->id, text);
        http->pump();
    }
    std::shared_ptr<FakeHttpClient> http;
};

// The first 25 characters, the length of "air.com.kivora.Lumenfind.", are dropped by count, and
// the rest is cut at the next dot, which removes ".debug".
TEST_F(ExternalDataLoaderTest, GameNameRule) {
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"air.com.kivora.Lumenfind.duskHarbor", "duskHarbor"},
        {"air.com.kivora.Lumenfind.duskHarbor.debug", "duskHarbor"},
        {"XXXXXXXXXXXXXXXXXXXXXXXXXduskHarbor", "duskHarbor"}, // the start is not compared
        {"air.com.kivora.Lumenfind.", ""},
        {"short.id", ""}, // shorter than the prefix: no name, no crash
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExternalDataLoader::gameNameFor(c.id), c.name) << c.id;
}

// The setting ends in a slash here and has none in the settings-file test, yet both give a single
// slash before the path.
TEST_F(ExternalDataLoaderTest, FileAddressFromTheServerSetting) {
    setServer("https://web.example/");
    EXPECT_EQ(ExternalDataLoader::fileAddress(),
              "https://web.example/mobile_external_data/LMF/duskHarbor.txt");
    ExternalDataLoader::loadExternalData();
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].method, "GET");
    EXPECT_EQ(http->requests()[0].url, "https://web.example/mobile_external_data/LMF/duskHarbor.txt");
}

// No setServer call: the scoped environment holds no address, so the one in settings.json is used.
TEST_F(ExternalDataLoaderTest, ServerFromTheSettingsFile) {
    ASSERT_TRUE(
        platform::Files::writePrivate("settings.json", R"({"LUMENFIND_WEB_URL": "http://files.example"})"));
    EXPECT_EQ(ExternalDataLoader::fileAddress(),
              "http://files.example/mobile_external_data/LMF/duskHarbor.txt");
}

// The same client serves all three rounds, so a request made in any of them would still be listed
// in the later ones.
TEST_F(ExternalDataLoaderTest, NoUsableServerMeansNoRequest) {
    for (const char* server : {"", "ftp://web.example", "file:///etc"}) {
        SCOPED_TRACE(server);
        ExternalDataLoader::reset();
        setServer(server);
        ExternalDataLoader::loadExternalData();
        EXPECT_TRUE(http->requests().empty());
        EXPECT_EQ(ExternalDataLoader::getDataByTag("buy_book_url_ios"), "");
    }
}

// A tag matches where it is directly followed by "=", so full_version_url_nook passes over the
// promo_1 line. The value then runs to the next space, newline or the end of the text: " third" is
// cut off, while "last" needs no closing newline.
TEST_F(ExternalDataLoaderTest, TagLookup) {
    loadText("buy_book_url_ios=https://a.example/1\n"
             "buy_book_url_android=https://b.example/2 third\n"
             "full_version_url_nook_promo_1=111\r\n"
             "full_version_url_nook=222\n"
             "empty=\n"
             "last=tail");
    const struct {
        const char* tag;
        const char* value;
    } cases[] = {
        {"buy_book_url_ios", "https://a.example/1"},
        {"buy_book_url_android", "https://b.example/2"},
        {"full_version_url_nook_promo_1", "111\r"}, // a carriage return stays part of the value
        {"full_version_url_nook", "222"},
        {"url_nook", "222"}, // the end of a longer name counts
        {"ios", "https://a.example/1"},
        {"empty", ""},
        {"last", "tail"},
        {"missing", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExternalDataLoader::getDataByTag(c.tag), c.value) << c.tag;
}

// The first match in the text wins, even inside a longer name. A settings file must therefore put
// a name before any longer name that ends in it.
TEST_F(ExternalDataLoaderTest, LongerNameFirstWins) {
    loadText("x_full_version_url_android=first\nfull_version_url_android=second\n");
    EXPECT_EQ(ExternalDataLoader::getDataByTag("full_version_url_android"), "first");
}

TEST_F(ExternalDataLoaderTest, LookupBeforeAndAfterTheDownload) {
    setServer("https://web.example");
    int loaded = 0;
    auto c = ExternalDataLoader::dispatcher().addEventListener(ExternalDataLoader::EVENT_EXTDATA_LOADED,
                                                               [&](platform::Event&) { ++loaded; });
    ExternalDataLoader::loadExternalData();
    EXPECT_EQ(ExternalDataLoader::getDataByTag("a"), "");
    http->respondOk(http->last()->id, "a=1\n");
    // respondOk only queues the answer, so the lookup stays empty until pump delivers it and the
    // loaded event fires.
    EXPECT_EQ(ExternalDataLoader::getDataByTag("a"), "");
    http->pump();
    EXPECT_EQ(ExternalDataLoader::getDataByTag("a"), "1");
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(ExternalDataLoader::loading());
}

TEST_F(ExternalDataLoaderTest, ThreeImmediateRetriesThenGivesUpWithOneLogLine) {
    setServer("https://web.example");
    platform::test::LogCapture log;
    ExternalDataLoader::loadExternalData();
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(http->pending().size(), 1u) << i;
        EXPECT_EQ(log.problemCount(), 0u) << "a retry is no failure yet";
        // Tries 0 and 2 get status 500, tries 1 and 3 a connection failure, so both kinds count
        // towards one limit. The last try supplies the "Connection refused" in the log line.
        if (i % 2)
            http->fail(http->pending()[0]);
        else
            http->respondStatus(http->pending()[0], 500);
        http->pump();
    }
    ASSERT_EQ(log.problemCount(), 1u);
    EXPECT_TRUE(log.contains("settings file could not be fetched in 4 tries (last: Connection refused)"));
    EXPECT_EQ(http->requests().size(), 4u);
    EXPECT_TRUE(http->pending().empty());
    // Counts the repeats, not the first try: 4 requests make 3 retries.
    EXPECT_EQ(ExternalDataLoader::retryCount(), 3);
    EXPECT_EQ(ExternalDataLoader::getDataByTag("a"), "");
}

TEST_F(ExternalDataLoaderTest, RetrySucceedsAndRestartClosesTheUnfinishedDownload) {
    setServer("https://web.example");
    ExternalDataLoader::loadExternalData();
    http->respondStatus(http->pending()[0], 404);
    http->pump();
    ASSERT_EQ(http->pending().size(), 1u);
    auto unfinished = http->pending()[0];
    ExternalDataLoader::loadExternalData();
    // Request ids start at 1, so id n sits at index n - 1. Request 1 got the 404, request 2 was
    // its retry and is cancelled, and request 3 brings a=2.
    EXPECT_TRUE(http->requests()[unfinished - 1].cancelled);
    ASSERT_EQ(http->pending().size(), 1u);
    http->respondOk(http->pending()[0], "a=2");
    http->pump();
    EXPECT_EQ(ExternalDataLoader::getDataByTag("a"), "2");
}

} // namespace
