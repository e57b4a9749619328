/*
 * Holds a hidden object's background, two alternative pictures and a check picture as separate
 * bitmaps, behind the createChildren and showObject hooks of its base.
 */
#pragma once
// The objects panel's entry in image mode: the object's preview picture, else its own picture.

#include "kivora/lumenfind/components/HiddenObjectPreview.h"

namespace platform {
class Bitmap;
}

namespace kivora::lumenfind {

class ImagePreview : public HiddenObjectPreview {
public:
    static constexpr float SIZE = 145;

    ImagePreview();
    ~ImagePreview() override;

    // The three getters return references to the preview's own pointers: copy the pointer to keep
    // a bitmap beyond the preview's life.
    const std::shared_ptr<platform::Bitmap>& regularImage() const { return m_regularImage; }
    const std::shared_ptr<platform::Bitmap>& previewImage() const { return m_previewImage; }
    const std::shared_ptr<platform::Bitmap>& checkImage() const { return m_checkImage; }

protected:
    void createChildren() override;
    void showObject() override;

private:
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<platform::Bitmap> m_regularImage;
    std::shared_ptr<platform::Bitmap> m_previewImage;
    std::shared_ptr<platform::Bitmap> m_checkImage;
    platform::Connection m_previewReady;
};

} // namespace kivora::lumenfind
