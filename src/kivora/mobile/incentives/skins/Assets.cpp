#include "kivora/mobile/incentives/skins/Assets.h"

#include "platform/display/FontLibrary.h"
#include "platform/display/TextMeasurer.h"

#include <map>

namespace kivora::mobile::incentives {

const EmbeddedAsset& Assets::getImage(const std::string& name) {
    static std::map<std::string, EmbeddedAsset> known;
    auto it = known.find(name);
    if (it == known.end()) it = known.emplace(name, EmbeddedAsset(BUNDLE, name)).first;
    return it->second;
}

void Assets::embedFonts() {
    // Tests measure text with a stand-in that has no font files.
    auto* fonts = dynamic_cast<platform::FontLibrary*>(&platform::TextMeasurer::current());
    if (!fonts) return;
    fonts->mapFamily(TITLE_FONT, platform::FontLibrary::fontsDir() / TITLE_FONT_FILE);
    fonts->mapFamily(TEXT_FONT, platform::FontLibrary::fontsDir() / TEXT_FONT_FILE);
}

} // namespace kivora::mobile::incentives
