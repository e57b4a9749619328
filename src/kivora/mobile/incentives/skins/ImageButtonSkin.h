#pragma once
// The rewards screen's picture button skin: the down picture while pressed, the up picture
// otherwise, stretched over the skin; half transparent while the button is disabled.

#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"
#include "platform/ui/Skin.h"

#include <memory>

namespace platform {
class Bitmap;
}

// Its own namespace: the interface kit has a class of the same name.
namespace kivora::mobile::incentives {

class ImageButtonSkin : public platform::Skin {
public:
    static constexpr float DISABLED_ALPHA = 0.5f;

    ImageButtonSkin(EmbeddedAsset upBorderSkin, EmbeddedAsset downBorderSkin);
    ~ImageButtonSkin() override;

protected:
    void createChildren() override;
    void measure() override { setMeasuredSize(0, 0); }
    void commitProperties() override;
    void updateDisplayList(float width, float height) override;
    void styleChanged(const std::string& name) override;

private:
    EmbeddedAsset m_up;
    EmbeddedAsset m_down;
    std::shared_ptr<platform::Bitmap> m_picture;
    bool m_showsDown = false;
    bool m_pictureKindKnown = false;
};

// The rewards screen's close button.
class IncentivesCloseButtonSkin : public ImageButtonSkin {
public:
    IncentivesCloseButtonSkin();
};

// The rewards screen's claim button.
class IncenvitesGetItemButtonSkin : public ImageButtonSkin {
public:
    IncenvitesGetItemButtonSkin();
};

} // namespace kivora::mobile::incentives
