#pragma once
// How a label writes its text: font family and size, colour, alignment, letter spacing.

#include <cstdint>
#include <string>

namespace platform {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string fontFamily = "Label Default";
    float fontSize = 12;
    std::uint32_t color = 0x000000;
    TextAlign align = TextAlign::Left;
    // Extra room between two characters, in pixels at scale 1.
    float letterSpacing = 0;
    bool operator==(const TextFormat&) const = default;
};

} // namespace platform
