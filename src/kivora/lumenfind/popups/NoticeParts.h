#pragma once
// Pieces the level strip's two notices are drawn from: the box, its words and its buttons.

#include <memory>
#include <string>
#include <vector>

namespace platform {
class UIComponent;
}

namespace kivora::mobile {
class SpriteSheetButton;
class SpriteSheetData;
} // namespace kivora::mobile

namespace kivora::lumenfind {
class PlateBox;
}

namespace kivora::lumenfind::notice {

constexpr float PANEL_WIDTH = 520;
// Room above the words for a close button in the box's corner.
constexpr float CLOSE_ROOM = 86;

// The box on the theme's plate: its words centred at the top, then the given rows (a row of buttons),
// all inside the plate; the close button, if any, in the plate's top right corner.
std::shared_ptr<PlateBox> makeBox(const std::string& text,
                                  const std::vector<std::shared_ptr<platform::UIComponent>>& rows,
                                  std::shared_ptr<platform::UIComponent> close = nullptr);
// A button drawn from "<frame>_up" and "<frame>_down" of the popup sheet (given when it arrives).
std::shared_ptr<kivora::mobile::SpriteSheetButton> makeButton(const std::string& frame);

} // namespace kivora::lumenfind::notice
