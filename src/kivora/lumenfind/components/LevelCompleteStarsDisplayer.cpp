/*
 * Lays out three star slots side by side and plays a one-shot burst clip in the slot of each star
 * earned. Slots are found by name, "star_" and an index, both when they are laid out and when
 * bursts are added, so createChildren must have run before addStars has any effect. Bursts are
 * kept in a list from the moment they are added until the panel leaves the stage, when they are
 * stopped, emptied and detached.
 */
#include "kivora/lumenfind/components/LevelCompleteStarsDisplayer.h"

#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheetData.h"
#include "platform/display/Bitmap.h"
#include "platform/display/PictureEvent.h"

#include <algorithm>

#include <string>

namespace kivora::lumenfind {

LevelCompleteStarsDisplayer::LevelCompleteStarsDisplayer() {
    setWidth(PANEL_WIDTH);
    setHeight(PANEL_HEIGHT);
}

LevelCompleteStarsDisplayer::~LevelCompleteStarsDisplayer() = default;

void LevelCompleteStarsDisplayer::createChildren() {
    platform::Group::createChildren();
    for (int i = 0; i < SLOTS; ++i) {
        auto slot = std::make_shared<platform::Group>();
        slot->setName("star_" + std::to_string(i));
        auto holder = SkinAssets::STAR_CONTAINER.instantiateBitmap();
        holder->setMouseEnabled(false);
        // Sized to its slot once its picture is known.
        m_plateLoads += holder->addEventListener(platform::PictureEvent::READY,
                                                 [this](platform::Event&) { invalidateDisplayList(); });
        // The plate must be the slot's first child: updateDisplayList takes child 0 as the plate,
        // and bursts are added after it and so draw over it.
        slot->addChild(holder);
        addChild(slot);
    }
}

void LevelCompleteStarsDisplayer::updateDisplayList(float width, float height) {
    platform::Group::updateDisplayList(width, height);
    const float slotWidth = width / SLOTS;
    for (int i = 0; i < SLOTS; ++i) {
        auto slot =
            std::dynamic_pointer_cast<platform::UIComponent>(getChildByName("star_" + std::to_string(i)));
        if (!slot) continue;
        slot->setActualSize(slotWidth, height);
        // The middle star stands higher than the outer two.
        slot->setPosition(slotWidth * float(i), i == 1 ? 0 : height * 0.15f);
        // The plate keeps inside its slot (its picture is wider than a third of the panel), so the
        // three plates stand side by side instead of over each other.
        if (auto plate = slot->numChildren() > 0 ? slot->getChildAt(0) : nullptr) {
            // The width is 0 until the picture is known, and the scale is then left alone; the
            // READY listener brings the layout back here.
            const float natural = plate->measuredWidth();
            const float room = slotWidth - 2 * PLATE_MARGIN;
            // At a panel width of 540 a slot is 180 and the room 170, so a picture 200 wide is
            // scaled to 0.85, while one 150 wide keeps its size. Only the width is squeezed.
            if (natural > 0 && room > 0) plate->setScaleX(std::min(1.0f, room / natural));
            plate->setPosition(PLATE_MARGIN, 0);
        }
    }
}

void LevelCompleteStarsDisplayer::addStars(int n) {
    const bool steampunk = SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK;
    const std::string clip = steampunk ? "StarAnimationSteampunk" : "StarAnimation";
    for (int i = 0; i < n; ++i) {
        auto slot = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(
            getChildByName("star_" + std::to_string(i)));
        if (!slot) continue;
        auto burst = std::make_shared<kivora::mobile::AnimatedSpriteSheet>();
        burst->setName("starBurst");
        burst->setData(std::make_shared<kivora::mobile::SpriteSheetData>(
            kivora::mobile::EmbeddedAsset("clips", clip + "_png"),
            kivora::mobile::EmbeddedAsset("clips", clip + "_xml")));
        burst->setRepeatCount(1);
        burst->setPosition(BURST_X, BURST_Y);
        burst->setMouseEnabled(false);
        slot->addChild(burst);
        m_animationsToDispose.push_back(burst);
        burst->play();
    }
}

void LevelCompleteStarsDisplayer::onStageChanged(bool onStage) {
    platform::Group::onStageChanged(onStage);
    if (!onStage) disposeAnimations();
}

void LevelCompleteStarsDisplayer::disposeAnimations() {
    // Taken out first: detaching a clip notifies listeners that may add or remove bursts.
    auto clips = std::move(m_animationsToDispose);
    // A moved-from vector has no guaranteed content, so it is cleared to be surely empty.
    m_animationsToDispose.clear();
    for (const auto& clip : clips) {
        clip->stop();
        clip->removeChildren();
        // A clip that has already been detached has no parent and needs no removal.
        if (auto slot = clip->parent()) slot->removeChild(clip);
    }
}

} // namespace kivora::lumenfind
