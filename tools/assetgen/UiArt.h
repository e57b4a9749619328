#pragma once
// The theme pictures, the button and popup-button sheets, the digit sheets and the rewards screen's pictures.

#include <string>

namespace assetgen {

// Every picture of the theme catalogues and both button sheets, under <out>/skins/<theme>/.
void generateTheme(const std::string& sourceDir, const std::string& outDir, const std::string& theme);
// The rewards screen's own pictures, under <out>/incentives/.
void generateRewardsArt(const std::string& sourceDir, const std::string& outDir);

} // namespace assetgen
