#pragma once
// A game popup's box: the theme's opaque plate under a column of content, sized to the column, with
// an optional close button inside the plate's top right corner. The plate is nine-sliced, so its
// corners (the steampunk rivets among them) keep their shape at any size.

#include "platform/render/Geometry.h"
#include "platform/ui/Group.h"

#include <memory>

namespace platform {
class NineSlice;
}

namespace kivora::lumenfind {

class PlateBox : public platform::Group {
public:
    // The plate picture's corners, in its pixels: they hold every detail of its edge (the steampunk
    // rivets, the blue gloss along the top).
    static constexpr platform::Rect PLATE_GRID{48, 112, 144, 80};
    // The close button's distance from the plate's top and right edges, clear of its rim.
    static constexpr float CORNER_INSET = 16;
    // The popup sheet's close button, for boxes that place it themselves.
    static constexpr float CLOSE_SIZE = 64;

    explicit PlateBox(std::shared_ptr<platform::UIComponent> column,
                      std::shared_ptr<platform::UIComponent> corner = nullptr);
    ~PlateBox() override;

    // The theme's plate picture, nine-sliced; for boxes that place their content themselves.
    static std::shared_ptr<platform::NineSlice> makePlate();

    const std::shared_ptr<platform::NineSlice>& plate() const { return m_plate; }
    const std::shared_ptr<platform::UIComponent>& column() const { return m_column; }

protected:
    void measure() override;
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<platform::NineSlice> m_plate;
    std::shared_ptr<platform::UIComponent> m_column;
    std::shared_ptr<platform::UIComponent> m_corner;
};

} // namespace kivora::lumenfind
