#pragma once
// The canonical text of a JSON value that request signatures are computed over.

#include <nlohmann/json.hpp>

#include <string>

namespace kivora::mobile {

class CanonicalText {
public:
    // null: ""; text: itself; number: decimal; array: elements joined; object: member names sorted by
    // UTF-16 code units, each followed by its value's text; true and false: "".
    static std::string of(const nlohmann::json& value);
    // Orders two UTF-8 names as their UTF-16 forms compare.
    static bool utf16Less(const std::string& a, const std::string& b);

private:
    static void append(const nlohmann::json& value, std::string& out);
};

} // namespace kivora::mobile
