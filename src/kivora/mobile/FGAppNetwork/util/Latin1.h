#pragma once
// Conversion between the ISO-8859-1 bytes of the library's files and the UTF-8 text used in memory.

#include <string>
#include <string_view>

namespace kivora::mobile {

class Latin1 {
public:
    // Every byte is one character (U+0000..U+00FF).
    static std::string toUtf8(std::string_view latin1);
    // Characters outside ISO-8859-1 (and malformed UTF-8 bytes) become '?'.
    static std::string fromUtf8(std::string_view utf8);
};

} // namespace kivora::mobile
