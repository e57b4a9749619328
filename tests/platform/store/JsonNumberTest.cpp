/*
 * Checks how JSON values become C++ integers: a value is cut toward zero and returned if it fits
 * the target type, and otherwise gives an empty optional. Text is read only on request, and member
 * adds a fallback for whatever cannot be read.
 */
#include "platform/store/JsonNumber.h"

#include <gtest/gtest.h>

#include <cstdint>

using nlohmann::json;
using platform::JsonNumber;

namespace {

// Values from files and replies: every one either fits or reads as nothing, never as an undefined cast.
TEST(JsonNumberTest, OnlyFiniteNumbersThatFitTheTargetRead) {
    // Rows sit on both sides of each limit: 2147483647 fits an int, while 2147483648.0 fits only
    // the wider and the unsigned type. Cutting comes before the range check, so -0.5 becomes 0 and
    // is valid even as unsigned, but -7.9 becomes -7 and is not. Booleans, null, text and arrays
    // are not numbers.
    const struct {
        json value;
        std::optional<int> asInt;
        std::optional<std::int64_t> asInt64;
        std::optional<unsigned> asUnsigned;
    } cases[] = {
        {7, 7, 7, 7u},
        {-7, -7, -7, std::nullopt},
        {7.9, 7, 7, 7u},
        {-7.9, -7, -7, std::nullopt},
        {-0.5, 0, 0, 0u},
        {1e300, std::nullopt, std::nullopt, std::nullopt},
        {-1e300, std::nullopt, std::nullopt, std::nullopt},
        {1e10, std::nullopt, 10000000000, std::nullopt},
        {2147483647, 2147483647, 2147483647, 2147483647u},
        {2147483648.0, std::nullopt, 2147483648, 2147483648u},
        {-2147483648.0, -2147483647 - 1, -2147483648LL, std::nullopt},
        {9223372036854775807LL, std::nullopt, 9223372036854775807LL, std::nullopt},
        {9.3e18, std::nullopt, std::nullopt, std::nullopt},
        {18446744073709551615ULL, std::nullopt, std::nullopt, std::nullopt},
        {"7", std::nullopt, std::nullopt, std::nullopt},
        {true, std::nullopt, std::nullopt, std::nullopt},
        {nullptr, std::nullopt, std::nullopt, std::nullopt},
        {json::array({1}), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(JsonNumber::toInt<int>(c.value), c.asInt);
        EXPECT_EQ(JsonNumber::toInt<std::int64_t>(c.value), c.asInt64);
        EXPECT_EQ(JsonNumber::toInt<unsigned>(c.value), c.asUnsigned);
    }
    // JSON has no NaN or infinity, so these are checked through fromDouble.
    EXPECT_EQ(JsonNumber::fromDouble<int>(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(JsonNumber::fromDouble<int>(std::numeric_limits<double>::infinity()), std::nullopt);
}

TEST(JsonNumberTest, NumericTextReadsOnlyWhenAcceptedAndOnlyWhenItIsWhollyANumber) {
    // Spaces around a number are allowed, but anything else left over rejects the whole text, as
    // in "7 apples". "3.5" is cut to 3.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"7", 7},      {" 12 ", 12},  {"-3", -3},       {"+4", 4},    {"3.5", 3},
        {"1e3", 1000}, {"1e300", {}}, {"1e400", {}},    {"inf", {}},  {"nan", {}},
        {"", {}},      {"  ", {}},    {"7 apples", {}}, {"0x10", {}}, {"--1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonNumber::toInt<int>(json(c.text), JsonNumber::Text::Accepted), c.value);
        EXPECT_EQ(JsonNumber::toInt<int>(json(c.text)), std::nullopt);
    }
    EXPECT_EQ(JsonNumber::member<int>(json{{"un", "7"}}, "un", 0, JsonNumber::Text::Accepted), 7);
    // The fallback covers a value that does not fit, a missing key and a value that is no object
    // at all.
    EXPECT_EQ(JsonNumber::member<int>(json{{"un", 1e300}}, "un", -1), -1);
    EXPECT_EQ(JsonNumber::member<int>(json{{"x", 1}}, "un", -1), -1);
    EXPECT_EQ(JsonNumber::member<int>(json("not an object"), "un", -1), -1);
}

} // namespace
