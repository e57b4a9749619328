/*
 * Pins down how JSON is flattened into the text that gets signed: members are sorted by name and
 * written as name then value, arrays give their elements in order, and nothing separates the
 * pieces. The same flattening is then checked through BaseRemoteService, first as a string and
 * then as the input of the HMAC.
 */
#include "kivora/mobile/FGAppNetwork/util/CanonicalText.h"
#include "kivora/mobile/FGAppNetwork/BaseRemoteService.h"
#include "platform/crypto/HmacMd5.h"

#include <gtest/gtest.h>

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;

// In {"b": 1, "Z": [2, 3]} the capital Z sorts before b, giving Z23b1. Nulls, booleans and empty
// containers add no text of their own, but their names stay, hence abcd. The last case fails if
// members are merely taken in UTF-8 byte order, where EF comes before F0.
TEST(CanonicalTextTest, ValuesGiveTheTextThatTheServerSigns) {
    const std::pair<json, const char*> cases[] = {
        {json::parse(R"({"count": 6, "ad_type": 0, "ad_size": 65536, "sessionId": "42"})"),
         "ad_size65536ad_type0count6sessionId42"},
        {json::parse(
             R"({"appId": 488, "sid": null, "events": [{"event": "action", "str_params": ["Click Play Now"], "time": 5}]})"),
         "appId488eventseventactionstr_paramsClick Play Nowtime5sid"},
        {json::parse(R"({"b": 1, "Z": [2, 3]})"), "Z23b1"},
        {json::parse(R"({"a": [], "b": {}, "c": true, "d": false})"), "abcd"},
        {json::parse(R"({"n": 5.0, "m": -3})"), "m-3n5"},
        // Whole numbers beyond 64 bits are still written out in full below 1e21.
        {1e20, "100000000000000000000"},
        {-1.5e19, "-15000000000000000000"},
        {1e21, "1e+21"},
        {nullptr, ""},
        {"text", "text"},
        {json::array({1, "x", nullptr, json::array({2})}), "1x2"},
        // Above U+FFFF a name sorts by its surrogates, before U+E000..U+FFFF.
        {{{"\xEF\xBC\xA1", 1}, {"\xF0\x9F\x98\x80", 2}},
         "\xF0\x9F\x98\x80"
         "2\xEF\xBC\xA1"
         "1"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CanonicalText::of(value), text) << value.dump();
}

TEST(CanonicalTextTest, TheDeviceRecordsMembersTakeTheirDocumentedOrder) {
    // Members are listed out of order on purpose. The null country and model still leave their
    // names, and the nested resolution is flattened in place as xRes1yRes2.
    json record = {{"model", nullptr},   {"screen_resolution", {{"xRes", 1}, {"yRes", 2}}},
                   {"os_code", 0},       {"os_version", 0},
                   {"app_version", "1"}, {"uuid", "u"},
                   {"language", "en"},   {"dpi", 160},
                   {"country", nullptr}};
    EXPECT_EQ(BaseRemoteService::makeString(record),
              "app_version1countrydpi160languageenmodelos_code0os_version0screen_resolutionxRes1yRes2uuidu");
}

TEST(CanonicalTextTest, ASignatureIsTheHmacOfTheTextAndIgnoresNothingButWhatIsLeftOut) {
    json params = {{"count", 6}};
    // Before the library starts there is no secret: the key is empty, and the call never goes out.
    EXPECT_EQ(BaseRemoteService::getHmac(params), platform::hmacMd5Hex("", "count6"));
    // An MD5 digest is 16 bytes, written as two hex digits each.
    EXPECT_EQ(BaseRemoteService::getHmac(params).size(), 32u);
}

} // namespace
} // namespace kivora::mobile::test
