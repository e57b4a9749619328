#pragma once
// What the build learns of the game's content from the asset sources: the levels are the descriptions
// in the levels folder, and the level bundles ("level_xmls" with its counts, "level_preview",
// "level_sounds") are written from them; plus the check that the generated folder agrees.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace assetgen {

struct LevelCounts {
    int story = 0; // "levelPerMode"
    int promo = 0; // "promoLevelsPerMode"
    int total() const { return story + promo; }
};

// The counts of the descriptions "level_<n>.xml" in levelsDir, by their root's "promo"; throws when
// there are none.
LevelCounts readLevelCounts(const std::string& levelsDir);
// Writes <out>/bundles/level_xmls.json, level_preview.json and level_sounds.json for the descriptions
// of <src>/levels: one entry per level in number order, and the two counts.
void writeLevelBundles(const std::string& src, const std::string& out);
// The scene size every level's picture is painted at: {"width", "height"} of <src>/art/levels.json.
nlohmann::json readSceneSize(const std::string& src);
// The art recipe of level n, <src>/art/levels/level_<n>.json; throws when it is missing.
nlohmann::json readLevelRecipe(const std::string& src, int n);
// The recipes of every level described in <src>/levels, in number order.
std::vector<nlohmann::json> readLevelRecipes(const std::string& src);
// The keys of a bundle file, in the file's order.
std::vector<std::string> bundleKeys(const std::string& path);
// Every level 1..total has its description (with that id, promotional exactly after the story levels),
// its catalogue entry, thumbnail and narration, and no other description is present. Prints each
// problem; returns their number.
int checkLevels(const std::string& out);

} // namespace assetgen
