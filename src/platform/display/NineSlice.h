#pragma once
// A picture drawn around a centre rectangle (its scale grid): corners keep their size, edges
// stretch along one axis and the centre along both, to fill the object's width and height.

#include "platform/display/Bitmap.h"

#include <optional>
#include <vector>

namespace platform {

class NineSlice : public Bitmap {
public:
    struct Slice {
        Rect src; // in the picture's pixels
        Rect dst; // in the object's space
        bool operator==(const Slice&) const = default;
    };

    NineSlice() = default;
    explicit NineSlice(std::shared_ptr<Texture> texture, std::optional<Rect> grid = std::nullopt);

    // The centre rectangle in the picture's pixels; nothing (or one that does not fit inside the
    // picture) stretches the whole picture.
    const std::optional<Rect>& scaleGrid() const { return m_grid; }
    void setScaleGrid(std::optional<Rect> grid);

    // The slices that draw a sourceWidth x sourceHeight picture into targetWidth x targetHeight.
    // When the target is narrower (or lower) than the two corners together, the corners shrink
    // in proportion and the centre column (row) vanishes. Empty slices are left out.
    static std::vector<Slice> slices(float sourceWidth, float sourceHeight, const std::optional<Rect>& grid,
                                     float targetWidth, float targetHeight);

protected:
    void draw(Renderer& renderer, const Matrix& matrix, float alpha) override;

private:
    std::optional<Rect> m_grid;
};

} // namespace platform
