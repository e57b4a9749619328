/*
 * Holds the settings of each effect in a plain struct with defaults, and joins the three in a
 * variant so that one list can mix them. FilterProcessor applies such a list in order, so the
 * order is part of the value: two lists are equal only if they hold the same kinds with equal
 * fields in the same sequence.
 */
#pragma once
// Bitmap filters as plain values (bevel, glow, drop shadow); angles in degrees, blurs in pixels.

#include <cstdint>
#include <variant>
#include <vector>

namespace platform {

struct BevelFilter {
    enum class Type { Inner, Outer, Full };
    float distance = 4;
    float angle = 45;
    std::uint32_t highlightColor = 0xFFFFFF;
    float highlightAlpha = 1;
    std::uint32_t shadowColor = 0x000000;
    float shadowAlpha = 1;
    float blurX = 4;
    float blurY = 4;
    float strength = 1;
    int quality = 1;
    Type type = Type::Inner;
    bool knockout = false;
    // Floats are compared exactly, so even a tiny rounding difference makes two filters unequal.
    bool operator==(const BevelFilter&) const = default;
};

struct GlowFilter {
    std::uint32_t color = 0xFF0000;
    float alpha = 1;
    float blurX = 6;
    float blurY = 6;
    float strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool operator==(const GlowFilter&) const = default;
};

struct DropShadowFilter {
    float distance = 4;
    float angle = 45;
    std::uint32_t color = 0x000000;
    float alpha = 1;
    float blurX = 4;
    float blurY = 4;
    float strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;
    bool operator==(const DropShadowFilter&) const = default;
};

using Filter = std::variant<BevelFilter, GlowFilter, DropShadowFilter>;
using FilterList = std::vector<Filter>;

} // namespace platform
