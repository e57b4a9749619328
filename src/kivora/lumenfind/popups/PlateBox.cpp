/*
 * Draws a plate behind a column whose scaled size alone decides what the box measures; layout then
 * stretches the plate over the size the box is given and pins the corner button to its right edge.
 */
#include "kivora/lumenfind/popups/PlateBox.h"

#include "kivora/lumenfind/resources/PopupAssets.h"
#include "platform/display/NineSlice.h"

#include <cmath>

namespace kivora::lumenfind {

PlateBox::PlateBox(std::shared_ptr<platform::UIComponent> column,
                   std::shared_ptr<platform::UIComponent> corner)
    : m_plate(makePlate()), m_column(std::move(column)), m_corner(std::move(corner)) {
    // Child order is drawing order: the plate goes in first to lie behind the column, the corner
    // last to stay on top.
    addChild(m_plate);
    addChild(m_column);
    if (m_corner) addChild(m_corner);
}

PlateBox::~PlateBox() = default;

std::shared_ptr<platform::NineSlice> PlateBox::makePlate() {
    auto plate = std::make_shared<platform::NineSlice>();
    plate->setBundleSource(PopupAssets::POPUP_PLATE.bundle(), PopupAssets::POPUP_PLATE.key());
    plate->setScaleGrid(PLATE_GRID);
    plate->setSmoothing(true);
    plate->setMouseEnabled(false);
    return plate;
}

void PlateBox::measure() {
    setMeasuredSize(m_column->preferredWidth() * m_column->scaleX(),
                    m_column->preferredHeight() * m_column->scaleY());
}

void PlateBox::updateDisplayList(float width, float height) {
    platform::Group::updateDisplayList(width, height);
    m_column->setPosition(0, 0);
    m_plate->setPosition(0, 0);
    m_plate->setSize(width, height);
    if (m_corner) {
        const float w = m_corner->preferredWidth() * m_corner->scaleX();
        // In a box 520 wide, a 64-wide button at scale 1 gets x = 520 - 64 - 16 = 440.
        m_corner->setPosition(std::floor(width - w - CORNER_INSET), CORNER_INSET);
    }
}

} // namespace kivora::lumenfind
