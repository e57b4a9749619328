/*
 * Reads the level counts and key lists from the bundle files and checks a generated folder against
 * them. The counts set the range of level numbers: story levels come first, promotional ones
 * directly after. The check adds up problems so that one run shows them all, but a bundle it
 * cannot read or counts that make no sense end it with an exception.
 */
#include "Catalogue.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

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

// Returns 1 so that a caller can print and count in one statement.
int problem(const std::string& text) {
    std::fprintf(stderr, "assetgen: %s\n", text.c_str());
    return 1;
}

} // namespace

LevelCounts readLevelCounts(const std::string& bundlesDir) {
    const std::string path = bundlesDir + "/level_xmls.json";
    auto bundle = readJson(path);
    auto count = [&](const char* key) {
        // The presence test has to come first, because operator[] on this non-const object would
        // insert a missing key as null.
        if (!bundle.contains(key) || !bundle[key].is_number_integer() || bundle[key].get<int>() < 0)
            throw std::runtime_error(path + ": \"" + key + "\" must be a whole number of levels");
        return bundle[key].get<int>();
    };
    LevelCounts counts{count("levelPerMode"), count("promoLevelsPerMode")};
    // Either count may be 0, but not both.
    if (counts.total() <= 0) throw std::runtime_error(path + ": no levels");
    return counts;
}

std::vector<std::string> bundleKeys(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> keys;
    // In the file's order: the order the bundle was written in is the order the game lists them.
    const auto bundle = nlohmann::ordered_json::parse(in);
    // Plain nlohmann::json would sort the keys by name and put level_10 before level_2.
    for (const auto& [key, value] : bundle.items())
        keys.push_back(key);
    return keys;
}

int checkLevels(const std::string& out) {
    const LevelCounts counts = readLevelCounts(out + "/bundles");
    const auto xmls = readJson(out + "/bundles/level_xmls.json");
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
            // Without a parsed document the checks below would only report follow-on problems.
            continue;
        }
        auto root = doc.child("level");
        // A missing root or id reads as 0, which matches no level, so it is reported here too.
        if (root.attribute("id").as_int() != n) problems += problem(file + ": the root's id is not " + entry);
        const bool promo = std::string(root.attribute("promo").value()) == "true";
        // With 15 story and 3 promotional levels, 1 to 15 must not be marked and 16 to 18 must
        // carry promo="true"; other values of the attribute count as unmarked.
        if (promo != (n > counts.story))
            problems += problem(file + (promo ? ": a promotional level among the story levels"
                                              : ": a story level after the promotional levels"));
        const std::string narration =
            "levelTheme_" + std::string(root.child("regular").attribute("sound").value());
        if (!narrations.contains(narration)) problems += problem("level_sounds.json lacks " + narration);
    }
    // A description the counts leave out would never be played.
    static const std::regex numbered("level_([0-9]+)\\.xml");
    for (const auto& e : fs::directory_iterator(out + "/levels")) {
        std::smatch m;
        const std::string name = e.path().filename().string();
        // Files with other names are ignored. The match is tested first, since m[1] holds digits
        // for stoi only after it succeeds.
        if (std::regex_match(name, m, numbered) && (std::stoi(m[1]) < 1 || std::stoi(m[1]) > counts.total()))
            problems += problem(name + " lies beyond the " + std::to_string(counts.total()) +
                                " levels of level_xmls.json");
    }
    return problems;
}

} // namespace assetgen
