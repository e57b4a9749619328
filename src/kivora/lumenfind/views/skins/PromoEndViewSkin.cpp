/*
 * Adds a back button, two preset content layouts and two view states to the result frame; the
 * layouts are only configured here and are handed out through the getters.
 */
#include "kivora/lumenfind/views/skins/PromoEndViewSkin.h"

#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/VerticalLayout.h"

namespace kivora::lumenfind {

PromoEndViewSkin::PromoEndViewSkin()
    : m_horizLayout(std::make_shared<platform::HorizontalLayout>()),
      m_vertLayout(std::make_shared<platform::VerticalLayout>()) {
    // Must come before createChildren runs, which adds the button only if it exists.
    addBackButton();
    m_horizLayout->setGap(40);
    m_horizLayout->setVerticalAlign(platform::VerticalAlign::Middle);
    m_vertLayout->setGap(24);
    m_vertLayout->setHorizontalAlign(platform::HorizontalAlign::Center);
    addState("disabled");
    addState("normal");
}

PromoEndViewSkin::~PromoEndViewSkin() = default;

} // namespace kivora::lumenfind
