#pragma once
// Conversion between the ISO-8859-1 bytes of the library's files and the UTF-8 text used in memory.

#include <string>
#include <string_view>

namespace kivora::mobile {

class Latin1 {
public:
    // Every byte is one character (U+0000..U+00FF).
    static std::string toUtf8(std::string_view latin1);
};

} // namespace kivora::mobile
