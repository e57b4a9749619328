/*
 * Keeps the process-wide measurer and splits UTF-8 text into characters. The default font library
 * is created on first use, so a measurer installed earlier avoids creating it.
 */
#include "platform/display/TextMeasurer.h"

#include "platform/display/FontLibrary.h"

namespace platform {

namespace {
std::shared_ptr<TextMeasurer>& installed() {
    static std::shared_ptr<TextMeasurer> measurer;
    return measurer;
}
} // namespace

TextMeasurer& TextMeasurer::current() {
    return *currentShared();
}

std::shared_ptr<TextMeasurer> TextMeasurer::currentShared() {
    if (!installed()) installed() = std::make_shared<FontLibrary>();
    return installed();
}

void TextMeasurer::setCurrent(std::shared_ptr<TextMeasurer> measurer) {
    // Null clears the slot, and the next request for the current measurer creates a new font
    // library.
    installed() = std::move(measurer);
}

std::vector<std::string> TextMeasurer::characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the expected length; the checks below cut it to 1 if the text ends
        // early or a continuation byte is wrong. C3 A9 yields one entry, C3 41 yields two.
        std::size_t len = c < 0x80             ? 1
                          : (c & 0xE0) == 0xC0 ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 1;
        if (i + len > utf8.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        out.push_back(utf8.substr(i, len));
        i += len;
    }
    return out;
}

} // namespace platform
