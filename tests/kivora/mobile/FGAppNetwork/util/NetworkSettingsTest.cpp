/*
 * Checks where each setting comes from: an environment variable first, then a JSON file in private
 * storage, then a built-in default. Unusable input at one level is treated as if it were not set,
 * so no error reaches the caller.
 */
#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"
#include "platform/files/Files.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kivora::mobile::test {
namespace {

class NetworkSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears values inherited from the shell that runs the tests; TearDown repeats it so that
        // nothing set here reaches later tests in the same process.
        for (const char* name : NAMES)
            unsetenv(name);
    }
    void TearDown() override {
        for (const char* name : NAMES)
            unsetenv(name);
    }
    // A variable that a test sets needs an entry here, or it would outlive that test.
    static constexpr const char* NAMES[] = {NetworkSettings::SERVER_URL, NetworkSettings::APP_SECRET,
                                            NetworkSettings::APP_ID, NetworkSettings::ANALYTICS_KEY};
    platform::test::ScopedPrivateStorage storage;
};

TEST_F(NetworkSettingsTest, WithNothingSetTheLibraryHasNoAddressNoSecretAndTheBuildsId) {
    EXPECT_EQ(NetworkSettings::serverUrl(), "");
    EXPECT_EQ(NetworkSettings::appSecret(), "");
    EXPECT_EQ(NetworkSettings::appId(), 488);
}

TEST_F(NetworkSettingsTest, TheEnvironmentWinsOverTheFileAndTheFileFillsTheRest) {
    platform::Files::writePrivate(
        NetworkSettings::FILE_NAME,
        R"({"LUMENFIND_NET_URL":"https://file.example","LUMENFIND_APP_SECRET":"fromfile",
                                      "LUMENFIND_APP_ID":500})");
    // Only the address is set in both places, so the secret and the id still come from the file.
    // The trailing slash must not be doubled when the servlet path is appended.
    setenv(NetworkSettings::SERVER_URL, "http://env.example:8080/", 1);
    EXPECT_EQ(NetworkSettings::serverUrl(), "http://env.example:8080/MobileNetwork/JsonRpcServlet");
    EXPECT_EQ(NetworkSettings::appSecret(), "fromfile");
    EXPECT_EQ(NetworkSettings::appId(), 500);
}

TEST_F(NetworkSettingsTest, AddressesThatAreNotHttpAndBrokenFilesAreIgnored) {
    // The last address already ends in the servlet path and has to come back unchanged, not with
    // the path added twice.
    const std::pair<const char*, const char*> urls[] = {
        {"ftp://example.com", ""},
        {"javascript:alert(1)", ""},
        {"https://example.com/MobileNetwork/JsonRpcServlet",
         "https://example.com/MobileNetwork/JsonRpcServlet"},
    };
    for (const auto& [given, expected] : urls) {
        setenv(NetworkSettings::SERVER_URL, given, 1);
        EXPECT_EQ(NetworkSettings::serverUrl(), expected) << given;
    }
    unsetenv(NetworkSettings::SERVER_URL);
    platform::Files::writePrivate(NetworkSettings::FILE_NAME, "{not json");
    EXPECT_EQ(NetworkSettings::appSecret(), "");
    // The number must be valid as a whole: 48x is not read as 48, and with the file unreadable too
    // the default 488 remains.
    setenv(NetworkSettings::APP_ID, "48x", 1);
    EXPECT_EQ(NetworkSettings::appId(), 488);
}

} // namespace
} // namespace kivora::mobile::test
