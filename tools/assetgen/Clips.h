#pragma once
// The animated sheets: the hint and found effects and every art clip the screens play.

#include <string>

namespace assetgen {

void generateEffects(const std::string& outDir); // effects/hint.*, effects/found.*
void generateClips(const std::string& outDir);   // clips/<Name>.png and .xml, clips/splash.png

} // namespace assetgen
