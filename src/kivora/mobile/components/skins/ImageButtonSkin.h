#pragma once
// A button skin of two whole pictures, one while pressed and one otherwise, stretched to the button.

#include "kivora/mobile/components/skins/BaseButtonSkin.h"
#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"

#include <memory>

namespace platform {
class Bitmap;
}

namespace kivora::mobile {

class ImageButtonSkin : public BaseButtonSkin {
public:
    ImageButtonSkin();
    ~ImageButtonSkin() override;

    EmbeddedAsset upBorderSkin;
    EmbeddedAsset downBorderSkin;

    // The picture shown now (none before the first state commit).
    const std::shared_ptr<platform::Bitmap>& picture() const { return m_picture; }
    const EmbeddedAsset& pictureClass() const { return m_shownClass; }

protected:
    void stateChanged(const std::string& oldState, const std::string& newState) override;
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<platform::Bitmap> m_picture;
    EmbeddedAsset m_shownClass;
    EmbeddedAsset m_chosenClass;
    bool m_changeFXGSkin = false;
};

} // namespace kivora::mobile
