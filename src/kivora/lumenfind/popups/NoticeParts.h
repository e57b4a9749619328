#pragma once
// Pieces the level strip's two notices are drawn from: the panel, its words and its buttons.

#include <memory>
#include <string>

namespace platform {
class DisplayObject;
}

namespace kivora::mobile {
class SpriteSheetButton;
class SpriteSheetData;
} // namespace kivora::mobile

namespace kivora::lumenfind::notice {

constexpr float PANEL_WIDTH = 520;
constexpr float PANEL_HEIGHT = 200;

// A rounded-looking panel with the words centred in its upper part.
std::shared_ptr<platform::DisplayObject> makePanel(const std::string& text);
// A button drawn from "<frame>_up" and "<frame>_down" of the popup sheet (given when it arrives).
std::shared_ptr<kivora::mobile::SpriteSheetButton> makeButton(const std::string& frame);

} // namespace kivora::lumenfind::notice
