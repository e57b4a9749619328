/*
 * Turns a JSON value into one string without separators, so that equal content gives equal text.
 * append walks the value recursively and adds to a single output, writing object names in UTF-16
 * order, each followed by its value. appendNumber gives a whole number the same form whether it is
 * stored as an integer or a float, and utf16Less is used where the map's own order may differ.
 */
#include "kivora/mobile/FGAppNetwork/util/CanonicalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kivora::mobile {

namespace {
// Malformed bytes count as U+FFFD, as a lenient decoder would read them.
std::u16string toUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            if (i + len > s.size()) {
                len = 1;
            } else {
                // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or
                // 4 bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
                cp = c & (0xFF >> (len + 1));
                for (std::size_t k = 1; k < len; ++k) {
                    unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc & 0xC0) != 0x80) {
                        cp = 0xFFFD;
                        // Only the lead byte is consumed, so the byte that broke the sequence is
                        // read again: C3 41 gives U+FFFD and then "A".
                        len = 1;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
            }
        }
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // Characters beyond U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp));
        }
        i += len;
    }
    return out;
}

void appendNumber(const nlohmann::json& value, std::string& out) {
    if (value.is_number_integer()) {
        out += value.dump();
        return;
    }
    double d = value.get<double>();
    // Whole numbers are written without a fraction, as the server expects.
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 1e21) {
        // The bound lies just below the largest long long, about 9.22e18, so the cast stays in
        // range. 5.0 is written as "5" and -0.0 as "0".
        if (std::fabs(d) < 9e18) {
            out += std::to_string(static_cast<long long>(d));
            return;
        }
        // Beyond a long long: the shortest digits that read back as d, written out in full.
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
        if (ec == std::errc()) {
            out.append(buffer, end);
            return;
        }
    }
    out += value.dump();
}
} // namespace

// The two orders differ for U+1F600 and U+E000: in UTF-16 the first begins with D83D and sorts
// earlier, in UTF-8 it begins with F0 and sorts after EE.
bool CanonicalText::utf16Less(const std::string& a, const std::string& b) {
    return toUtf16(a) < toUtf16(b);
}

std::string CanonicalText::of(const nlohmann::json& value) {
    std::string out;
    append(value, out);
    return out;
}

// An object with "b" as the list 1, 2.0 and "a" as "x" gives "axb12". Null, booleans and binary
// add nothing, so a member holding one still contributes its name.
void CanonicalText::append(const nlohmann::json& value, std::string& out) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
    case nlohmann::json::value_t::boolean:
    case nlohmann::json::value_t::binary:
        return;
    case nlohmann::json::value_t::string:
        out += value.get_ref<const std::string&>();
        return;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        appendNumber(value, out);
        return;
    case nlohmann::json::value_t::array:
        for (const auto& element : value)
            append(element, out);
        return;
    case nlohmann::json::value_t::object: {
        // Byte order (the map's own) equals UTF-16 order unless a name holds U+E000..U+FFFF or a
        // character beyond U+FFFF, whose UTF-8 forms begin with 0xEE or above.
        bool mapOrder = true;
        for (auto it = value.begin(); it != value.end() && mapOrder; ++it)
            for (unsigned char c : it.key())
                if (c >= 0xEE) {
                    mapOrder = false;
                    break;
                }
        if (mapOrder) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                out += it.key();
                append(it.value(), out);
            }
            return;
        }
        // Pointers to the map's own keys avoid copying the names; they stay valid because the
        // value is not changed here.
        std::vector<const std::string*> names;
        names.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it)
            names.push_back(&it.key());
        std::sort(names.begin(), names.end(),
                  [](const std::string* a, const std::string* b) { return utf16Less(*a, *b); });
        for (const std::string* name : names) {
            out += *name;
            append(value.at(*name), out);
        }
        return;
    }
    }
}

} // namespace kivora::mobile
