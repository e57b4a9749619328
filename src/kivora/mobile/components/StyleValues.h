/*
 * Unpacks type-erased style values by trying one stored type after another, since any_cast matches
 * exact types only. A null pointer or an unlisted type gives nullopt, so callers can tell "not
 * set" from zero or empty text.
 */
#pragma once
// Reading style values that may have been set as any number type.

#include <any>
#include <cstdint>
#include <optional>
#include <string>

namespace kivora::mobile {

inline std::optional<double> styleNumber(const std::any* value) {
    if (!value) return std::nullopt;
    if (auto v = std::any_cast<double>(value)) return *v;
    if (auto v = std::any_cast<float>(value)) return double(*v);
    if (auto v = std::any_cast<int>(value)) return double(*v);
    if (auto v = std::any_cast<unsigned>(value)) return double(*v);
    if (auto v = std::any_cast<long>(value)) return double(*v);
    if (auto v = std::any_cast<long long>(value)) return double(*v);
    if (auto v = std::any_cast<std::uint32_t>(value)) return double(*v);
    return std::nullopt;
}

inline std::optional<std::string> styleText(const std::any* value) {
    if (!value) return std::nullopt;
    if (auto v = std::any_cast<std::string>(value)) return *v;
    // A null C string counts as empty text, because a std::string must not be built from null.
    if (auto v = std::any_cast<const char*>(value)) return *v ? std::string(*v) : std::string();
    return std::nullopt;
}

} // namespace kivora::mobile
