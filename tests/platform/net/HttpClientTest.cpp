/*
 * Checks which addresses the HTTP client accepts and how it answers a refused one. The first test
 * asks the static address check directly; the second sends a refused address through a real
 * CurlHttpClient, with no server needed, and pumps for the answer.
 */
#include "platform/net/CurlHttpClient.h"

#include "support/FakeHttpClient.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>

using platform::CurlHttpClient;
using platform::HttpClient;
using platform::HttpResponse;

namespace {

TEST(HttpClientTest, OnlyHttpAndHttpsAddressesAreAllowed) {
    // The scheme is matched without regard to case, two slashes and a host are required, and
    // spaces and control characters are refused anywhere. A line break let through could add a
    // header line to the request.
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://example.com/mobile_external_data/LMF/duskHarbor.txt", true},
        {"https://example.com/MobileNetwork/JsonRpcServlet", true},
        {"HTTPS://example.com/", true},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http:/example.com", false},
        {"http://", false},
        {"http:///path", false},
        {"http://example.com/a\r\nHost: other", false},
        {"http://example.com/a b", false},
        {"http://example.com/\x1b[0m", false},
        {"http://example.com/\x7f", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpClient::isAllowedUrl(c.url), c.allowed) << c.url;
    // A NUL inside the text (a C string would end there and hide what follows).
    EXPECT_FALSE(HttpClient::isAllowedUrl(std::string("http://example.com/a\0b", 22)));
}

TEST(HttpClientTest, ARefusedUrlIsAnsweredOnTheNextPumpNotInsideTheCall) {
    platform::test::LogCapture log;
    CurlHttpClient client;
    std::optional<HttpResponse> result;
    const auto id = client.get("file:///etc/passwd", [&](const HttpResponse& r) { result = r; });
    // 0 is the id of a request that was never started; the callback is still called, from pump().
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(result);
    client.pump();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->status, 0);
    EXPECT_FALSE(result->error.empty());
    EXPECT_EQ(log.problemCount(), 1u);
    // Delivered once only.
    result.reset();
    client.pump();
    EXPECT_FALSE(result);
    EXPECT_EQ(client.activeCount(), 0u);
}

} // namespace
