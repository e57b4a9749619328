#pragma once
// Synthesised sound effects, the looping theme and the spoken (or played) level narrations, as WAV files.

#include <string>
#include <vector>

namespace assetgen {

// The named sounds of the game, written as <dir>/<name>.wav; names is the sounds bundle's list, and a
// sound it does not list is an error.
void generateSounds(const std::vector<std::string>& names, const std::string& dir);
// espeak-ng reads the text when it is installed; otherwise a short tune seeded by the level stands in.
void writeNarration(const std::string& text, const std::string& path, int seed);

} // namespace assetgen
