/*
 * Stacks four pictures for one hidden object and swaps the object's own picture for its preview
 * once that has loaded. The constructor makes the pictures, createChildren() puts them on the
 * display with the check image on top, and showObject() sets the sources of the two object
 * pictures.
 */
#include "kivora/lumenfind/components/gameView/imageMode/ImagePreview.h"

#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"

namespace kivora::lumenfind {

namespace {
std::shared_ptr<platform::Bitmap> picture(float inset) {
    auto b = std::make_shared<platform::Bitmap>();
    b->setX(inset);
    b->setY(inset);
    // The inset applies on both sides: 15 leaves 115 of the 145, and 40 leaves 65.
    b->setWidth(ImagePreview::SIZE - 2 * inset);
    b->setHeight(ImagePreview::SIZE - 2 * inset);
    b->setMouseEnabled(false);
    return b;
}
} // namespace

ImagePreview::ImagePreview() {
    setWidth(SIZE);
    setHeight(SIZE);
    // Made at once, so that an object handed over before the first pass is shown.
    m_background = picture(0);
    m_regularImage = picture(15);
    m_previewImage = picture(15);
    m_checkImage = picture(40);
    m_checkImage->setVisible(false);
}

ImagePreview::~ImagePreview() = default;

void ImagePreview::createChildren() {
    m_background->setBundleSource(SkinAssets::IMAGE_PREVIEW_BACKGROUND.bundle(),
                                  SkinAssets::IMAGE_PREVIEW_BACKGROUND.key());
    addChild(m_background);
    addChild(m_regularImage);
    addChild(m_previewImage);
    m_checkImage->setBundleSource(SkinAssets::OBJECT_FOUND_CHECK.bundle(),
                                  SkinAssets::OBJECT_FOUND_CHECK.key());
    addChild(m_checkImage);
    bindFound(m_checkImage);
}

void ImagePreview::showObject() {
    const auto& object = data();
    m_regularImage->setVisible(true);
    // Cuts the previous object's READY listener, which could otherwise hide the picture just made
    // visible.
    m_previewReady.reset();
    if (!object->imageSrc().empty()) m_regularImage->setSource(object->imageSrc());
    if (object->previewSrc().empty()) {
        m_previewImage->clear();
        return;
    }
    std::weak_ptr<platform::Bitmap> regular = m_regularImage;
    // Connected before setSource(), so that a picture ready at once is not missed. A READY event
    // without a size leaves the regular image showing.
    m_previewReady =
        m_previewImage->addEventListener(platform::PictureEvent::READY, [regular](platform::Event& e) {
            auto& ready = static_cast<platform::PictureEvent&>(e);
            if (ready.width > 0 && ready.height > 0)
                if (auto r = regular.lock()) r->setVisible(false);
        });
    m_previewImage->setSource(object->previewSrc());
}

} // namespace kivora::lumenfind
