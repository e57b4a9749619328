#pragma once
// Reads numbers from outside input (files, server replies) into integers without an undefined
// conversion: a value out of the target's range, NaN or infinite reads as nothing, never as garbage.

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace platform {

class JsonNumber {
public:
    // Whether numeric text ("7", " -12 ", "3.5") also counts as a number.
    enum class Text { Refused, Accepted };

    // The value as a finite number; numeric text only when accepted.
    static std::optional<double> toDouble(const nlohmann::json& value, Text text = Text::Refused);
    // The whole text as a finite number (surrounding blanks allowed), else nothing.
    static std::optional<double> parseNumber(std::string_view text);

    // A finite number cut toward zero that fits T, else nothing.
    template <std::integral T> static std::optional<T> fromDouble(double d) {
        if (!std::isfinite(d)) return std::nullopt;
        const double whole = std::trunc(d);
        // Both bounds are powers of two (or 0), so they are exact as doubles.
        const double low = static_cast<double>(std::numeric_limits<T>::min());
        const double highExclusive = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (whole < low || whole >= highExclusive) return std::nullopt;
        return static_cast<T>(whole);
    }

    // The value as a whole number of type T, exact for integers of any size; nothing when it is not
    // a number (or numeric text, when accepted) or does not fit.
    template <std::integral T>
    static std::optional<T> toInt(const nlohmann::json& value, Text text = Text::Refused) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (!std::in_range<T>(u)) return std::nullopt;
            return static_cast<T>(u);
        }
        if (value.is_number_integer()) {
            const auto i = value.get<std::int64_t>();
            if (!std::in_range<T>(i)) return std::nullopt;
            return static_cast<T>(i);
        }
        auto d = toDouble(value, text);
        if (!d) return std::nullopt;
        return fromDouble<T>(*d);
    }

    // As toInt, with the documented default for anything that does not read.
    template <std::integral T>
    static T toInt(const nlohmann::json& value, T fallback, Text text = Text::Refused) {
        return toInt<T>(value, text).value_or(fallback);
    }

    // The member key of an object read as toInt; the fallback when the member is missing.
    template <std::integral T>
    static T member(const nlohmann::json& object, const char* key, T fallback, Text text = Text::Refused) {
        if (!object.is_object()) return fallback;
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        return toInt<T>(*it, fallback, text);
    }
};

} // namespace platform
