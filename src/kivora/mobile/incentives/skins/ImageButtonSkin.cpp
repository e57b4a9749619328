#include "kivora/mobile/incentives/skins/ImageButtonSkin.h"

#include "kivora/mobile/incentives/skins/Assets.h"
#include "platform/display/Bitmap.h"

namespace kivora::mobile::incentives {

ImageButtonSkin::ImageButtonSkin(EmbeddedAsset upBorderSkin, EmbeddedAsset downBorderSkin)
    : m_up(std::move(upBorderSkin)), m_down(std::move(downBorderSkin)) {
    // "over" and "disabled" have no picture of their own and use the up picture.
    for (const char* state : {"up", "over", "down", "disabled"})
        addState(state);
}

ImageButtonSkin::~ImageButtonSkin() = default;

void ImageButtonSkin::createChildren() {
    m_picture = std::make_shared<platform::Bitmap>();
    addChild(m_picture);
}

void ImageButtonSkin::commitProperties() {
    platform::Skin::commitProperties();
    const bool down = currentState() == "down";
    // The picture is replaced only when its kind changes.
    if (!m_pictureKindKnown || down != m_showsDown) {
        m_pictureKindKnown = true;
        m_showsDown = down;
        const EmbeddedAsset& asset = down ? m_down : m_up;
        if (m_picture) m_picture->setBundleSource(asset.bundle(), asset.key());
    }
    // Set on each commit, outside the picture check, because going from "up" to "disabled" changes
    // the alpha but not the picture.
    setAlpha(currentState().find("disabled") != std::string::npos ? DISABLED_ALPHA : 1.0f);
}

void ImageButtonSkin::updateDisplayList(float width, float height) {
    commitProperties();
    if (!m_picture) return;
    m_picture->setPosition(0, 0);
    m_picture->setSize(width, height);
}

void ImageButtonSkin::styleChanged(const std::string& name) {
    (void)name;
    // A style change asks for a new measure and a new display pass, whichever style it was.
    invalidateSize();
    invalidateDisplayList();
}

IncentivesCloseButtonSkin::IncentivesCloseButtonSkin()
    : ImageButtonSkin(Assets::getImage("CloseButton_up"), Assets::getImage("CloseButton_down")) {}

IncenvitesGetItemButtonSkin::IncenvitesGetItemButtonSkin()
    : ImageButtonSkin(Assets::getImage("GetItemButton_up"), Assets::getImage("GetItemButton_down")) {}

} // namespace kivora::mobile::incentives
