#pragma once
// A scroller skin of the viewport alone, without scroll bars; painted opaque black while its
// picture is captured for a focus highlight.

#include "platform/ui/Skin.h"

#include <memory>

namespace kivora::mobile {

class ScrollerPlainSkin : public platform::Skin {
public:
    // The content the scroller shows, stretched over the whole skin.
    void setViewport(std::shared_ptr<platform::UIComponent> viewport);
    const std::shared_ptr<platform::UIComponent>& viewport() const { return m_viewport; }

    void beginHighlightBitmapCapture();
    void endHighlightBitmapCapture();

protected:
    void measure() override;
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<platform::UIComponent> m_viewport;
    bool m_capturing = false;
};

} // namespace kivora::mobile
