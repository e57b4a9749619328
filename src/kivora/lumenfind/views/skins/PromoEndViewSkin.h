#pragma once
// The promotion-end screen's frame: background, back button to the main menu, and the horizontal
// and vertical layouts of its content.

#include "kivora/lumenfind/views/skins/ResultFrameSkin.h"

namespace platform {
class HorizontalLayout;
class VerticalLayout;
} // namespace platform

namespace kivora::lumenfind {

class PromoEndViewSkin : public ResultFrameSkin {
public:
    PromoEndViewSkin();
    ~PromoEndViewSkin() override;

    const std::shared_ptr<platform::HorizontalLayout>& theHorizLayout() const { return m_horizLayout; }
    const std::shared_ptr<platform::VerticalLayout>& theVertLayout() const { return m_vertLayout; }

private:
    std::shared_ptr<platform::HorizontalLayout> m_horizLayout;
    std::shared_ptr<platform::VerticalLayout> m_vertLayout;
};

} // namespace kivora::lumenfind
