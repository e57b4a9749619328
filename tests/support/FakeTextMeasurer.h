#pragma once
// A font-free text measurer: every character is half the font size wide ("W" a whole size), a
// line is 1.25 sizes high.

#include "platform/display/TextMeasurer.h"

namespace platform::test {

class FakeTextMeasurer : public TextMeasurer {
public:
    float textWidth(const TextFormat& format, const std::string& utf8) override {
        float w = 0;
        for (float a : advances(format, utf8))
            w += a;
        return w;
    }
    std::vector<float> advances(const TextFormat& format, const std::string& utf8) override {
        std::vector<float> out;
        for (const auto& ch : characters(utf8))
            out.push_back(ch == "W" ? format.fontSize : format.fontSize / 2);
        return out;
    }
    float lineHeight(const TextFormat& format) override { return format.fontSize * 1.25f; }
};

} // namespace platform::test
