#pragma once
// The story as a small illustrated book, written with cairo's PDF surface.

#include <string>

namespace assetgen {

// Reads the level descriptions for the text and the generated thumbnails for the pictures.
void generateBook(const std::string& sourceDir, const std::string& outDir);

} // namespace assetgen
