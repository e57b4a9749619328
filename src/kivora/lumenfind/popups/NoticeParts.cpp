/*
 * Builds the drawn panel and the sheet buttons for notices. It keeps no state, and makePanel
 * returns a new object at each call, so the caller may place it freely.
 */
#include "kivora/lumenfind/popups/NoticeParts.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/popups/TwinScenePopup.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind::notice {

namespace {
constexpr std::uint32_t PANEL_COLOR = 0x1B4F72;
constexpr std::uint32_t PANEL_LINE = 0x9ADCD8;
constexpr int TEXT_SIZE = 34;
constexpr float TEXT_MARGIN = 30; // between the words and the panel's sides
} // namespace

std::shared_ptr<platform::DisplayObject> makePanel(const std::string& text) {
    auto panel = std::make_shared<platform::Group>();
    panel->setSize(PANEL_WIDTH, PANEL_HEIGHT);
    auto& g = panel->graphics();
    g.fillRect(0, 0, PANEL_WIDTH, PANEL_HEIGHT, PANEL_COLOR, 0.95f);
    // The frame runs clockwise from the top left corner and is drawn after the fill, so the fill
    // does not cover it.
    g.line(0, 0, PANEL_WIDTH, 0, 3, PANEL_LINE);
    g.line(PANEL_WIDTH, 0, PANEL_WIDTH, PANEL_HEIGHT, 3, PANEL_LINE);
    g.line(PANEL_WIDTH, PANEL_HEIGHT, 0, PANEL_HEIGHT, 3, PANEL_LINE);
    g.line(0, PANEL_HEIGHT, 0, 0, 3, PANEL_LINE);
    auto label = std::make_shared<LMFLabel>();
    label->setFontSize(TEXT_SIZE);
    // 520 - 2 * 30 leaves 460 for the words, which run from x 30 to x 490.
    label->setWidth(PANEL_WIDTH - 2 * TEXT_MARGIN);
    label->setPosition(TEXT_MARGIN, 45);
    label->setText(text);
    // Keeps the words from becoming a mouse target of their own.
    label->setMouseEnabled(false);
    panel->addChild(label);
    return panel;
}

std::shared_ptr<kivora::mobile::SpriteSheetButton> makeButton(const std::string& frame) {
    return TwinScenePopup::makeSheetButton(frame, frame);
}

} // namespace kivora::lumenfind::notice
