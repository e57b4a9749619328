#include "kivora/lumenfind/components/LevelThumbnailRendererSteampunk.h"

#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/render/Mask.h"

#include <cmath>

namespace kivora::lumenfind {

namespace {
// The orb stands low enough for the caption above it to stay clear of its rim.
constexpr float ORB_DROP = 16;
constexpr float PICTURE_X = 30, PICTURE_Y = 53 + ORB_DROP, PICTURE_SCALE = 1.15f;
// The round window, in the tile's space.
constexpr float WINDOW_X = 110, WINDOW_Y = 151 + ORB_DROP, WINDOW_RADIUS = 80;
// The card behind the orb, centred under the caption.
constexpr float CARD_WIDTH = 140;
} // namespace

LevelThumbnailRendererSteampunk::LevelThumbnailRendererSteampunk() : LevelThumbnailRenderer(230, 260) {}

LevelThumbnailRendererSteampunk::~LevelThumbnailRendererSteampunk() = default;

void LevelThumbnailRendererSteampunk::createBackground() {
    m_backgroundOrb = makePicture(SkinAssets::LOCKED);
    m_backgroundOrb->setPosition(std::floor((230 - CARD_WIDTH) / 2), 22);
    addChild(m_backgroundOrb);

    m_backgroundImage = std::make_shared<platform::Bitmap>();
    m_backgroundImage->setSmoothing(true);
    m_backgroundImage->setMouseEnabled(false);
    m_backgroundImage->setPosition(PICTURE_X, PICTURE_Y);
    m_backgroundImage->setSize(140, 165);
    m_backgroundImage->setScale(PICTURE_SCALE);
    // The mask is in the picture's own space: the window's centre and radius undo its place and scale.
    m_backgroundImage->setMask(platform::Mask::circle((WINDOW_X - PICTURE_X) / PICTURE_SCALE,
                                                      (WINDOW_Y - PICTURE_Y) / PICTURE_SCALE,
                                                      WINDOW_RADIUS / PICTURE_SCALE));
    addChild(m_backgroundImage);

    m_thumbOuterOrb = makePicture(SkinAssets::THUMB_ORB_OUTER);
    m_thumbOuterOrb->setPosition(32, 70 + ORB_DROP);
    addChild(m_thumbOuterOrb);
}

void LevelThumbnailRendererSteampunk::placeImage() {
    const auto& record = *data();
    if (record.fakeButtonForComingSoon())
        m_backgroundImage->setBundleSource(SkinAssets::COMING_SOON.bundle(), SkinAssets::COMING_SOON.key());
    else if (isLevelUnlocked())
        showThumbnail(*m_backgroundImage);
    // A locked level leaves the window empty: the lock on the orb shows through.
}

void LevelThumbnailRendererSteampunk::showPressed(bool pressed) {
    const auto& look = pressed ? SkinAssets::THUMB_ORB_OUTER_DOWN : SkinAssets::THUMB_ORB_OUTER;
    m_thumbOuterOrb->setBundleSource(look.bundle(), look.key());
}

} // namespace kivora::lumenfind
