/*
 * Supplies the sizes, colours and places with which the shared tile code builds the blue look on a
 * tile 165 wide. The plate and picture are null until the first record is set.
 */
#pragma once
// The level tile of the blue theme: a plate that darkens while pressed, the picture on it.

#include "kivora/lumenfind/components/LevelThumbnailRenderer.h"

namespace platform {
class Shape;
}

namespace kivora::lumenfind {

class LevelThumbnailRendererBlue : public LevelThumbnailRenderer {
public:
    static constexpr std::uint32_t COLOR_HOVER_UP = 0xFFFFFF;
    static constexpr std::uint32_t COLOR_HOVER_DOWN = 0x0E7F8D;
    static constexpr float COLOR_ALPHA = 0.9f;
    static constexpr std::uint32_t LINE_COLOR = 0x9ADCD8;

    LevelThumbnailRendererBlue();
    ~LevelThumbnailRendererBlue() override;

    std::shared_ptr<platform::Bitmap> picture() const override { return m_backgroundImage; }
    const std::shared_ptr<platform::Shape>& plate() const { return m_backgroundRect; }
    // The plate's fill colour now.
    std::uint32_t plateColor() const { return m_plateColor; }

protected:
    void createBackground() override;
    void placeImage() override;
    void showPressed(bool pressed) override;
    void placeCupFrame() override;
    int captionFontSize() const override { return 40; }
    // Scales the whole caption group, so the size 40 text appears at about 28.
    float captionScale() const override { return 0.7f; }
    float cupX() const override { return 65; }
    float cupY() const override { return 76; }
    // Steps of 55, a third of the tile's width of 165, give each star an equal column.
    std::vector<float> starLefts() const override { return {0, 55, 110}; }

private:
    void drawPlate(std::uint32_t color);

    std::shared_ptr<platform::Shape> m_backgroundRect;
    std::shared_ptr<platform::Bitmap> m_backgroundImage;
    // Written by drawPlate at each repaint, so it follows the colour on screen.
    std::uint32_t m_plateColor = COLOR_HOVER_UP;
};

} // namespace kivora::lumenfind
