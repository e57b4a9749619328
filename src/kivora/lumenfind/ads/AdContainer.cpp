#include "kivora/lumenfind/ads/AdContainer.h"

#include "kivora/lumenfind/ads/AdMobShell.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/ui/HorizontalLayout.h"

namespace kivora::lumenfind {

AdContainer::AdContainer() {
    setName(NAME);
    setVisible(false);
    setAlpha(0);
}

void AdContainer::createChildren() {
    platform::Group::createChildren();
    // The layout refers back to its group, which needs the group held by its owner.
    setLayout(std::make_shared<platform::HorizontalLayout>());
}

AdContainer::~AdContainer() {
    AdMobShell::hideAd();
}

void AdContainer::fetchAd(bool fromMakerNetwork) {
    m_requested = fromMakerNetwork;
    // This edition has no banners; an edition with them fills the slot here.
    if (!LMFGlobals::adsEnabled || !LMFGlobals::bannerEnabled) return;
}

} // namespace kivora::lumenfind
