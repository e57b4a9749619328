#pragma once
// Level thumbnails by key and the shared sheets of the hint and found effects.

#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class LevelAssets {
public:
    static constexpr const char* PREVIEW_BUNDLE = "level_preview";
    static constexpr const char* BUNDLE = "level_assets";
    static inline const mobile::EmbeddedAsset HINT_SOURCE{BUNDLE, "HINT_SOURCE"};
    static inline const mobile::EmbeddedAsset HINT_XML{BUNDLE, "HINT_XML"};
    static inline const mobile::EmbeddedAsset FOUND_SOURCE{BUNDLE, "FOUND_SOURCE"};
    static inline const mobile::EmbeddedAsset FOUND_XML{BUNDLE, "FOUND_XML"};

    // The thumbnail class under a key of "level_preview" ("level_" + id); once found it is kept for
    // the run, a key not found is looked up again next time.
    static std::optional<mobile::EmbeddedAsset> getClass(const std::string& key);
    // A new picture of that class; nothing (with a log line) for an unknown key.
    static std::shared_ptr<platform::Bitmap> getImage(const std::string& key);

    // Made once, not disposable: no view ever frees them.
    static std::shared_ptr<mobile::SpriteSheetData> getHintData();
    static std::shared_ptr<mobile::SpriteSheetData> getFoundData();

    // Forgets the thumbnail classes found (tests that swap the assets folder).
    static void clearClassCache();

private:
    static std::map<std::string, mobile::EmbeddedAsset>& classes();
};

} // namespace kivora::lumenfind
