/*
 * Assembles notice boxes by stacking a fixed-width label and the caller's rows in a centred
 * column, which a PlateBox then wraps with its plate and optional close button.
 */
#include "kivora/lumenfind/popups/NoticeParts.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/popups/PlateBox.h"
#include "kivora/lumenfind/popups/TwinScenePopup.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/ui/Group.h"
#include "platform/ui/VerticalLayout.h"

namespace kivora::lumenfind::notice {

namespace {
constexpr int TEXT_SIZE = 30;
constexpr float MARGIN = 30; // between the content and the plate's edges
constexpr float GAP = 20;
} // namespace

std::shared_ptr<PlateBox> makeBox(const std::string& text,
                                  const std::vector<std::shared_ptr<platform::UIComponent>>& rows,
                                  std::shared_ptr<platform::UIComponent> close) {
    auto label = std::make_shared<LMFLabel>();
    label->setStyle("fontFamily", LabelAssets::fontFamily());
    label->setFontSize(TEXT_SIZE);
    // The side margins come off first: 520 - 2 * 30 leaves 460, so label plus padding fills the
    // panel width exactly.
    label->setWidth(PANEL_WIDTH - 2 * MARGIN);
    label->setText(text);
    label->setMouseEnabled(false);
    auto column = std::make_shared<platform::Group>();
    auto layout = std::make_shared<platform::VerticalLayout>();
    layout->setGap(GAP);
    layout->setHorizontalAlign(platform::HorizontalAlign::Center);
    // The close button is not part of the column, so the top padding keeps its place free: 86 with
    // a button, 40 without. The pointer must be tested here, before it is moved into the box.
    layout->setPadding(MARGIN, close ? CLOSE_ROOM : MARGIN + 10, MARGIN, MARGIN + 10);
    column->setLayout(layout);
    column->addChild(label);
    for (const auto& row : rows)
        column->addChild(row);
    return std::make_shared<PlateBox>(column, std::move(close));
}

std::shared_ptr<kivora::mobile::SpriteSheetButton> makeButton(const std::string& frame) {
    return TwinScenePopup::makeSheetButton(frame, frame);
}

} // namespace kivora::lumenfind::notice
