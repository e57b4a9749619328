#pragma once
// The levels the build ships, counted from the descriptions in the generated levels folder (a
// promotional level by its root's promo="true"), so that tests over the real catalogue follow the
// data as it grows instead of naming its counts.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace platform::test {

struct ShippedLevels {
    int story = 0;
    int promo = 0;
    int total() const { return story + promo; }
};

inline ShippedLevels shippedLevels(const std::filesystem::path& assets = LUMENFIND_GENERATED_ASSETS_DIR) {
    static const std::regex numbered("level_[0-9]+\\.xml");
    static const std::regex promo(R"(<level\b[^>]*\bpromo="true")");
    ShippedLevels counts;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(assets / "levels", ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!std::regex_match(it->path().filename().string(), numbered)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        ++(std::regex_search(text, promo) ? counts.promo : counts.story);
    }
    return counts;
}

} // namespace platform::test
