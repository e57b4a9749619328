/*
 * The first call builds the sheet in a function-local static, which later calls share.
 */
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"

namespace kivora::lumenfind {

std::shared_ptr<mobile::SpriteSheetData> ButtonAssets::getSpriteSheetData() {
    static const auto sheet = std::make_shared<mobile::SpriteSheetData>(BUTTONS_PNG, BUTTONS_XML);
    return sheet;
}

} // namespace kivora::lumenfind
