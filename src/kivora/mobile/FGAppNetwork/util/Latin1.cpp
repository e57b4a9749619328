/*
 * Widens single-byte text to UTF-8, reading bytes as unsigned so that 0x80 and above take the
 * two-byte branch.
 */
#include "kivora/mobile/FGAppNetwork/util/Latin1.h"

namespace kivora::mobile {

std::string Latin1::toUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // 0xE9 becomes 0xC3 (0xC0 | 3), then 0xA9 (0x80 | 0x29).
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace kivora::mobile
