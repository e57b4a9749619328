/*
 * Fills in the theme parts the shared tile asks for. createBackground stacks the locked orb, the
 * masked picture and the outer orb; placeImage and showPressed then only change the art of those
 * bitmaps, so createBackground has to run first.
 */
#pragma once
// The level tile of the steampunk theme: the picture seen through a round window between two orbs.

#include "kivora/lumenfind/components/LevelThumbnailRenderer.h"

namespace kivora::lumenfind {

class LevelThumbnailRendererSteampunk : public LevelThumbnailRenderer {
public:
    LevelThumbnailRendererSteampunk();
    ~LevelThumbnailRendererSteampunk() override;

    // Null until createBackground has run. A locked level still has this bitmap, but placeImage
    // gives it no source.
    std::shared_ptr<platform::Bitmap> picture() const override { return m_backgroundImage; }
    const std::shared_ptr<platform::Bitmap>& orb() const { return m_backgroundOrb; }
    const std::shared_ptr<platform::Bitmap>& outerOrb() const { return m_thumbOuterOrb; }

protected:
    void createBackground() override;
    void placeImage() override;
    void showPressed(bool pressed) override;
    int captionFontSize() const override { return 36; }
    float cupX() const override { return 128; }
    float cupY() const override { return 63; }
    std::vector<float> starLefts() const override { return {25, 85, 145}; }

private:
    std::shared_ptr<platform::Bitmap> m_backgroundOrb;
    std::shared_ptr<platform::Bitmap> m_backgroundImage;
    std::shared_ptr<platform::Bitmap> m_thumbOuterOrb;
};

} // namespace kivora::lumenfind
