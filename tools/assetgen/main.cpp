// The build-time art and sound generator: one job per call, so the build can run jobs side by side.

#include "Audio.h"
#include "Book.h"
#include "Catalogue.h"
#include "Clips.h"
#include "LevelArt.h"
#include "UiArt.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Fills out/bundles and out/levels from the source tree. Existing files are overwritten, so the
// job can be repeated, but files whose source has gone are not removed.
void copyBundles(const std::string& src, const std::string& out, const std::string& skin) {
    fs::create_directories(out + "/bundles");
    fs::create_directories(out + "/levels");
    // Not recursive: a theme's subfolder is passed over here and needs its own call. Output is
    // flat, so files from both calls share one folder.
    auto copyJson = [&](const fs::path& dir) {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() == ".json")
                fs::copy_file(e.path(), out + "/bundles/" + e.path().filename().string(),
                              fs::copy_options::overwrite_existing);
    };
    // Shared bundles go first so that a theme file of the same name replaces the shared one.
    copyJson(src + "/bundles");
    if (!fs::is_directory(src + "/bundles/" + skin)) throw std::runtime_error("unknown theme " + skin);
    copyJson(src + "/bundles/" + skin);
    for (const auto& e : fs::directory_iterator(src + "/levels"))
        if (e.path().extension() == ".xml")
            fs::copy_file(e.path(), out + "/levels/" + e.path().filename().string(),
                          fs::copy_options::overwrite_existing);
}

// Every file a bundle names must have been generated, and every level counted must be there; a gap
// fails the build rather than the game.
int verify(const std::string& out) {
    // Starts from the level check's count, so one run reports level and bundle gaps together.
    int missing = checkLevels(out);
    for (const auto& e : fs::directory_iterator(out + "/bundles")) {
        std::ifstream in(e.path());
        auto bundle = nlohmann::json::parse(in);
        for (const auto& [key, value] : bundle.items())
            if (value.is_object() && !fs::exists(out + "/" + value.at("file").get<std::string>())) {
                // Reports and carries on, so a single run lists every gap. Entries that aren't
                // objects are skipped; an object without "file" throws and ends the job through
                // main's handler.
                std::fprintf(stderr, "assetgen: %s: %s names missing %s\n", e.path().filename().c_str(),
                             key.c_str(), value.at("file").get<std::string>().c_str());
                ++missing;
            }
    }
    return missing == 0 ? 0 : 1;
}

} // namespace

// Exit codes: 0 for success, 1 for a failed job or check, 2 for a bad command line.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen <job> [--src DIR] [--out DIR] [--level N] [--theme T]\n");
        return 2;
    }
    std::string job = argv[1];
    std::map<std::string, std::string> opt;
    // Options are read in pairs: "level --src a --level 3" stores --src=a and --level=3. A last
    // flag with no value is dropped, and a repeated flag keeps its last value.
    for (int i = 2; i + 1 < argc; i += 2)
        opt[argv[i]] = argv[i + 1];
    // These may be absent and then read as empty, whereas at() below throws when a job's --level
    // or --theme is missing.
    const std::string src = opt["--src"], out = opt["--out"];
    try {
        if (job == "level") {
            generateLevel({src, out, std::stoi(opt.at("--level")), ""});
        } else if (job == "contact") {
            generateLevel({src, out, std::stoi(opt.at("--level")), out});
        } else if (job == "theme") {
            generateTheme(src, out, opt.at("--theme"));
        } else if (job == "rewards") {
            generateRewardsArt(src, out);
        } else if (job == "effects") {
            generateEffects(out);
            generateClips(out);
        } else if (job == "sounds") {
            // Sound names come from the source bundle, so this job needn't wait for the bundles
            // job.
            generateSounds(bundleKeys(src + "/bundles/sounds.json"), out + "/sounds");
        } else if (job == "book") {
            generateBook(src, out);
        } else if (job == "bundles") {
            // Copying comes first because it creates the folders and would overwrite a generated
            // bundle of the same name.
            copyBundles(src, out, opt.at("--theme"));
            writeLevelBundles(src, out);
        } else if (job == "verify") {
            return verify(out);
        } else {
            std::fprintf(stderr, "assetgen: unknown job %s\n", job.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen %s: %s\n", job.c_str(), e.what());
        return 1;
    }
    return 0;
}
