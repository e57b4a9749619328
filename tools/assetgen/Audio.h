#pragma once
// Synthesised sound effects, the looping theme and the spoken (or played) level narrations, as WAV files.

#include <string>

namespace assetgen {

// The thirteen named sounds of the game, written as <dir>/<name>.wav.
void generateSounds(const std::string& dir);
// espeak-ng reads the text when it is installed; otherwise a short tune seeded by the level stands in.
void writeNarration(const std::string& text, const std::string& path, int seed);

} // namespace assetgen
