/*
 * Finds the levels by scanning a folder for numbered XML descriptions and derives the rest from
 * that list. The build side counts story and promotional levels in the sources and writes three
 * JSON bundles in number order, with the art recipes read by the same numbers. The check side goes
 * the other way: it takes the counts from the written bundles and compares the output folder with
 * them. A missing bundle or recipe throws, whereas disagreements found by the check are printed
 * and counted.
 */
#include "Catalogue.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace fs = std::filesystem;

namespace assetgen {

namespace {

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    return nlohmann::json::parse(in);
}

// Returns 1 so that a caller can print a problem and add it to its count in one expression.
int problem(const std::string& text) {
    std::fprintf(stderr, "assetgen: %s\n", text.c_str());
    return 1;
}

const std::regex& numberedDescription() {
    static const std::regex numbered("level_([0-9]+)\\.xml");
    return numbered;
}

// The level numbers of the descriptions in the folder, in order.
std::vector<int> descriptionNumbers(const std::string& levelsDir) {
    std::vector<int> numbers;
    for (const auto& e : fs::directory_iterator(levelsDir)) {
        std::smatch m;
        const std::string name = e.path().filename().string();
        // At most eight digits, so std::stoi cannot overflow; a longer number is skipped like a
        // foreign file. Names must carry no leading zeros: level_07.xml yields 7, and the readers
        // then open level_7.xml.
        if (std::regex_match(name, m, numberedDescription()) && m[1].length() < 9)
            numbers.push_back(std::stoi(m[1]));
    }
    // Directory order is unspecified, and sorting the numbers rather than the names puts 2 before
    // 10.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The node is a handle into doc, so doc must outlive it. A file without a "level" root gives an
// empty node, whose attributes read as empty strings.
pugi::xml_node loadRoot(pugi::xml_document& doc, const std::string& file) {
    if (!doc.load_file(file.c_str())) throw std::runtime_error("no readable description " + file);
    return doc.child("level");
}

bool isPromo(const pugi::xml_node& root) {
    return std::string(root.attribute("promo").value()) == "true";
}

void writeJson(const nlohmann::ordered_json& bundle, const std::string& path) {
    std::ofstream out(path);
    out << bundle.dump(2) << "\n";
    if (!out) throw std::runtime_error("cannot write " + path);
}

} // namespace

LevelCounts readLevelCounts(const std::string& levelsDir) {
    LevelCounts counts;
    for (int n : descriptionNumbers(levelsDir)) {
        pugi::xml_document doc;
        // The conditional picks one of the two counters itself, not a copy, and the increment
        // lands on it. A missing "promo" counts as story.
        ++(isPromo(loadRoot(doc, levelsDir + "/level_" + std::to_string(n) + ".xml")) ? counts.promo
                                                                                      : counts.story);
    }
    if (counts.total() <= 0) throw std::runtime_error(levelsDir + ": no level descriptions");
    return counts;
}

void writeLevelBundles(const std::string& src, const std::string& out) {
    const std::string levels = src + "/levels";
    // Counting first means that a folder without descriptions throws before any bundle is written.
    const LevelCounts counts = readLevelCounts(levels);
    nlohmann::ordered_json xmls, previews, narrations;
    for (int n : descriptionNumbers(levels)) {
        const std::string entry = "level_" + std::to_string(n);
        pugi::xml_document doc;
        const auto root = loadRoot(doc, levels + "/" + entry + ".xml");
        xmls[entry] = {{"file", "levels/" + entry + ".xml"}};
        previews[entry] = {{"file", "previews/" + entry + ".png"}};
        // The narration is found by the level's sound name; the generator writes it under the number.
        narrations["levelTheme_" + std::string(root.child("regular").attribute("sound").value())] = {
            {"file", "sounds/levelTheme_" + std::to_string(n) + ".wav"}};
    }
    // The counts share the object with the level entries, so bundleKeys on this file returns these
    // two names as well, after the levels.
    xmls["levelPerMode"] = counts.story;
    xmls["promoLevelsPerMode"] = counts.promo;
    fs::create_directories(out + "/bundles");
    writeJson(xmls, out + "/bundles/level_xmls.json");
    writeJson(previews, out + "/bundles/level_preview.json");
    writeJson(narrations, out + "/bundles/level_sounds.json");
}

nlohmann::json readSceneSize(const std::string& src) {
    const auto size = readJson(src + "/art/levels.json");
    return {{"width", size.at("width")}, {"height", size.at("height")}};
}

nlohmann::json readLevelRecipe(const std::string& src, int n) {
    const std::string path = src + "/art/levels/level_" + std::to_string(n) + ".json";
    if (!fs::exists(path))
        throw std::runtime_error("no art recipe for level " + std::to_string(n) + ": " + path);
    auto recipe = readJson(path);
    // A missing "id" reads as 0 and fails for levels from 1 up, as does a recipe copied from
    // another level with its old id.
    if (recipe.value("id", 0) != n)
        throw std::runtime_error(path + ": its \"id\" is not " + std::to_string(n));
    return recipe;
}

std::vector<nlohmann::json> readLevelRecipes(const std::string& src) {
    std::vector<nlohmann::json> recipes;
    for (int n : descriptionNumbers(src + "/levels"))
        recipes.push_back(readLevelRecipe(src, n));
    return recipes;
}

std::vector<std::string> bundleKeys(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> keys;
    // In the file's order: the order the bundle was written in is the order the game lists them.
    const auto bundle = nlohmann::ordered_json::parse(in);
    for (const auto& [key, value] : bundle.items())
        keys.push_back(key);
    return keys;
}

int checkLevels(const std::string& out) {
    const auto xmls = readJson(out + "/bundles/level_xmls.json");
    // A missing count reads as 0. With both missing the loop below does not run, and each
    // description in the folder is reported as lying beyond the levels.
    const LevelCounts counts{xmls.value("levelPerMode", 0), xmls.value("promoLevelsPerMode", 0)};
    const auto previews = readJson(out + "/bundles/level_preview.json");
    const auto narrations = readJson(out + "/bundles/level_sounds.json");
    int problems = 0;
    for (int n = 1; n <= counts.total(); ++n) {
        const std::string entry = "level_" + std::to_string(n);
        if (!xmls.contains(entry)) problems += problem("level_xmls.json lacks " + entry);
        if (!previews.contains(entry)) problems += problem("level_preview.json lacks " + entry);
        pugi::xml_document doc;
        const std::string file = out + "/levels/" + entry + ".xml";
        if (!doc.load_file(file.c_str())) {
            problems += problem("no readable description " + file);
            // Without a document the id, promo and narration checks would only repeat the same
            // problem.
            continue;
        }
        auto root = doc.child("level");
        if (root.attribute("id").as_int() != n) problems += problem(file + ": the root's id is not " + entry);
        const bool promo = std::string(root.attribute("promo").value()) == "true";
        // Story levels come first: with 20 story and 5 promotional levels, 1 to 20 must not be
        // promotional and 21 to 25 must be.
        if (promo != (n > counts.story))
            problems += problem(file + (promo ? ": a promotional level among the story levels"
                                              : ": a story level after the promotional levels"));
        const std::string narration =
            "levelTheme_" + std::string(root.child("regular").attribute("sound").value());
        if (!narrations.contains(narration)) problems += problem("level_sounds.json lacks " + narration);
    }
    // A description the counts leave out would never be played.
    for (int n : descriptionNumbers(out + "/levels"))
        if (n < 1 || n > counts.total())
            problems += problem("level_" + std::to_string(n) + ".xml lies beyond the " +
                                std::to_string(counts.total()) + " levels of level_xmls.json");
    return problems;
}

} // namespace assetgen
