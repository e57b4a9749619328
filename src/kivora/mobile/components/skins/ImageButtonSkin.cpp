/*
 * Swaps a button's picture in two steps: a state change picks the asset and requests a layout, and
 * the display update replaces the bitmap and stretches it to the button. Requests between two
 * layouts thus end in one replacement.
 */
#include "kivora/mobile/components/skins/ImageButtonSkin.h"

#include "platform/display/Bitmap.h"

namespace kivora::mobile {

ImageButtonSkin::ImageButtonSkin() = default;
ImageButtonSkin::~ImageButtonSkin() = default;

void ImageButtonSkin::stateChanged(const std::string& oldState, const std::string& newState) {
    BaseButtonSkin::stateChanged(oldState, newState);
    m_chosenClass = newState == "down" ? downBorderSkin : upBorderSkin;
    // Moving between states that share a picture, such as "up" and "over", keeps the present
    // bitmap.
    if (!m_picture || !(m_shownClass == m_chosenClass)) {
        m_changeFXGSkin = true;
        invalidateDisplayList();
    }
}

void ImageButtonSkin::updateDisplayList(float width, float height) {
    BaseButtonSkin::updateDisplayList(width, height);
    if (m_changeFXGSkin) {
        m_changeFXGSkin = false;
        if (m_picture) {
            removeChild(m_picture);
            // The replaced picture lets its bitmap go at once.
            m_picture->clear();
        }
        m_picture = m_chosenClass.instantiateBitmap();
        m_picture->setSmoothing(true);
        m_shownClass = m_chosenClass;
        // Index 0 keeps the picture behind any other children.
        addChildAt(m_picture, 0);
    }
    if (m_picture) {
        m_picture->setPosition(0, 0);
        m_picture->setSize(width, height);
    }
}

} // namespace kivora::mobile
