/*
 * Draws the blue tile in plain shapes: a bordered plate, the level picture on it and, on bonus
 * levels, a second border round the picture. The base class calls createBackground first, which
 * makes the plate and an empty picture; placeImage then chooses the source, and showPressed only
 * repaints the plate.
 */
#include "kivora/lumenfind/components/LevelThumbnailRendererBlue.h"

#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"

namespace kivora::lumenfind {

namespace {
constexpr float PLATE_W = 165, PLATE_H = 190;
}

LevelThumbnailRendererBlue::LevelThumbnailRendererBlue() : LevelThumbnailRenderer(165, 260) {}

LevelThumbnailRendererBlue::~LevelThumbnailRendererBlue() = default;

void LevelThumbnailRendererBlue::createBackground() {
    m_backgroundRect = std::make_shared<platform::Shape>();
    m_backgroundRect->setPosition(0, 63);
    m_backgroundRect->setMouseEnabled(false);
    // The shape must exist by now, as drawPlate paints straight into it.
    drawPlate(COLOR_HOVER_UP);
    addChild(m_backgroundRect);

    m_backgroundImage = std::make_shared<platform::Bitmap>();
    m_backgroundImage->setSmoothing(true);
    m_backgroundImage->setMouseEnabled(false);
    m_backgroundImage->setPosition(12, 76);
    m_backgroundImage->setSize(140, 165);
    addChild(m_backgroundImage);
}

void LevelThumbnailRendererBlue::drawPlate(std::uint32_t color) {
    m_plateColor = color;
    auto& g = m_backgroundRect->graphics();
    // The fill is partly transparent, so without clearing, each press would lay another coat over
    // the last.
    g.clear();
    g.fillRect(0, 0, PLATE_W, PLATE_H, color, COLOR_ALPHA);
    g.line(0, 0, PLATE_W, 0, 1, LINE_COLOR);
    g.line(PLATE_W, 0, PLATE_W, PLATE_H, 1, LINE_COLOR);
    g.line(PLATE_W, PLATE_H, 0, PLATE_H, 1, LINE_COLOR);
    g.line(0, PLATE_H, 0, 0, 1, LINE_COLOR);
}

// Coming soon is tested first, so that tile shows its own picture even if its level is locked.
void LevelThumbnailRendererBlue::placeImage() {
    const auto& record = *data();
    if (record.fakeButtonForComingSoon())
        m_backgroundImage->setBundleSource(SkinAssets::COMING_SOON.bundle(), SkinAssets::COMING_SOON.key());
    else if (isLevelUnlocked())
        showThumbnail(*m_backgroundImage);
    else
        m_backgroundImage->setBundleSource(SkinAssets::LOCKED.bundle(), SkinAssets::LOCKED.key());
}

void LevelThumbnailRendererBlue::placeCupFrame() {
    auto frame = std::make_shared<platform::Shape>();
    frame->setPosition(6, 69);
    frame->setMouseEnabled(false);
    // The frame spans 6 to 159 across and 69 to 247 down, which leaves 6 or 7 units round the
    // picture at 12 to 152 and 76 to 241.
    constexpr float w = 153, h = 178;
    auto& g = frame->graphics();
    g.line(0, 0, w, 0, 2, LINE_COLOR);
    g.line(w, 0, w, h, 2, LINE_COLOR);
    g.line(w, h, 0, h, 2, LINE_COLOR);
    g.line(0, h, 0, 0, 2, LINE_COLOR);
    addChild(frame);
}

void LevelThumbnailRendererBlue::showPressed(bool pressed) {
    drawPlate(pressed ? COLOR_HOVER_DOWN : COLOR_HOVER_UP);
}

} // namespace kivora::lumenfind
