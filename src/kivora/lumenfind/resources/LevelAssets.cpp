/*
 * Finds level thumbnails by key, remembering each hit, and hands out two sheets shared by all
 * callers. getImage() goes through getClass(), which consults the map from classes() before asking
 * the resource bundle.
 */
#include "kivora/lumenfind/resources/LevelAssets.h"

#include "platform/display/Bitmap.h"
#include "platform/log/Log.h"
#include "platform/resources/ResourceBundles.h"

namespace kivora::lumenfind {

// Built at first use, so it is ready even for a call made during static initialisation.
std::map<std::string, mobile::EmbeddedAsset>& LevelAssets::classes() {
    static std::map<std::string, mobile::EmbeddedAsset> found;
    return found;
}

void LevelAssets::clearClassCache() {
    // The hint and found sheets live in their own statics and stay.
    classes().clear();
}

std::optional<mobile::EmbeddedAsset> LevelAssets::getClass(const std::string& key) {
    auto& found = classes();
    if (auto it = found.find(key); it != found.end()) return it->second;
    // A miss returns before emplace(), so the map holds only keys that were found.
    if (!platform::ResourceBundles::has(PREVIEW_BUNDLE, key)) return std::nullopt;
    mobile::EmbeddedAsset cls{PREVIEW_BUNDLE, key};
    found.emplace(key, cls);
    return cls;
}

std::shared_ptr<platform::Bitmap> LevelAssets::getImage(const std::string& key) {
    auto cls = getClass(key);
    if (!cls) {
        platform::Log::warning("assets", "no level thumbnail under \"" + key + "\"");
        return nullptr;
    }
    return cls->instantiateBitmap();
}

std::shared_ptr<mobile::SpriteSheetData> LevelAssets::getHintData() {
    static const auto sheet = std::make_shared<mobile::SpriteSheetData>(HINT_SOURCE, HINT_XML, false);
    return sheet;
}

std::shared_ptr<mobile::SpriteSheetData> LevelAssets::getFoundData() {
    static const auto sheet = std::make_shared<mobile::SpriteSheetData>(FOUND_SOURCE, FOUND_XML, false);
    return sheet;
}

} // namespace kivora::lumenfind
