#pragma once
// Everything one level needs: its background, object pictures, previews, letters, thumbnail and narration.

#include <string>

namespace assetgen {

struct LevelJob {
    std::string sourceDir; // the repository's assets folder (level XMLs and art recipes)
    std::string outDir;    // the build's assets folder
    int level = 0;
    std::string contactDir; // when set, a contact sheet is written there instead of the level's assets
};

void generateLevel(const LevelJob& job);

} // namespace assetgen
