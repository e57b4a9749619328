#pragma once
// Measures (and, for real fonts, draws) runs of text; labels lay out through it, so tests can put
// a font-free measurer in place.

#include "platform/display/TextFormat.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace platform {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // Width of a run at the format's size, without letter spacing.
    virtual float textWidth(const TextFormat& format, const std::string& utf8) = 0;
    // Advance of each character (code point) of the run.
    virtual std::vector<float> advances(const TextFormat& format, const std::string& utf8) = 0;
    // Distance from one line to the next.
    virtual float lineHeight(const TextFormat& format) = 0;
    // The run drawn in the format's colour at `scale` times the font size (owned by the caller), or
    // nothing when this measurer cannot draw.
    virtual SDL_Surface* renderRun(const TextFormat& /*format*/, const std::string& /*utf8*/,
                                   float /*scale*/) {
        return nullptr;
    }

    // The process-wide measurer (the SDL_ttf font library unless one is installed). Process-wide on
    // purpose: every label of the display tree, bean or not, measures through it.
    static TextMeasurer& current();
    static std::shared_ptr<TextMeasurer> currentShared();
    static void setCurrent(std::shared_ptr<TextMeasurer> measurer);

    // Splits UTF-8 text into its code points' byte sequences (a broken byte stands alone).
    static std::vector<std::string> characters(const std::string& utf8);
};

} // namespace platform
