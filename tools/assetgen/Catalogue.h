#pragma once
// What the build learns of the game's content from the asset sources: the level counts of the bundle
// "level_xmls" and the keys of a bundle, plus the check that the generated folder agrees with them.

#include <string>
#include <vector>

namespace assetgen {

struct LevelCounts {
    int story = 0; // "levelPerMode"
    int promo = 0; // "promoLevelsPerMode"
    int total() const { return story + promo; }
};

// The counts of <bundlesDir>/level_xmls.json; throws when they are missing or not positive.
LevelCounts readLevelCounts(const std::string& bundlesDir);
// The keys of a bundle file, in the file's order.
std::vector<std::string> bundleKeys(const std::string& path);
// Every level 1..total has its description (with that id, promotional exactly after the story levels),
// its catalogue entry, thumbnail and narration, and no other description is present. Prints each
// problem; returns their number.
int checkLevels(const std::string& out);

} // namespace assetgen
