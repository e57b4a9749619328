#include "kivora/lumenfind/components/LevelThumbnailRendererSteampunk.h"

#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/render/Mask.h"

namespace kivora::lumenfind {

namespace {
constexpr float ORB_X = 0, ORB_Y = 22;
constexpr float PICTURE_X = 30, PICTURE_Y = 53, PICTURE_SCALE = 1.15f;
// The round window, in the tile's space; the porthole art is drawn around it.
constexpr float WINDOW_X = 110, WINDOW_Y = 151, WINDOW_RADIUS = 80;
constexpr float OUTER_ORB_X = 32, OUTER_ORB_Y = 70;
} // namespace

LevelThumbnailRendererSteampunk::LevelThumbnailRendererSteampunk() : LevelThumbnailRenderer(230, 260) {}

LevelThumbnailRendererSteampunk::~LevelThumbnailRendererSteampunk() = default;

void LevelThumbnailRendererSteampunk::createBackground() {
    m_backgroundOrb = makePicture(SkinAssets::LOCKED);
    m_backgroundOrb->setPosition(ORB_X, ORB_Y);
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
    m_thumbOuterOrb->setPosition(OUTER_ORB_X, OUTER_ORB_Y);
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
