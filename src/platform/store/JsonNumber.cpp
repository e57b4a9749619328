#include "platform/store/JsonNumber.h"

#include <charconv>

namespace platform {

std::optional<double> JsonNumber::parseNumber(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // std::from_chars takes a leading minus but no plus, so "+5" must lose its sign first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // For "12px" parsing stops at the p, short of the end, so the text is refused; "inf" parses
    // but fails the finite test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<double> JsonNumber::toDouble(const nlohmann::json& value, Text text) {
    if (value.is_number()) {
        const double d = value.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return d;
    }
    if (text == Text::Accepted && value.is_string()) return parseNumber(value.get_ref<const std::string&>());
    return std::nullopt;
}

} // namespace platform
