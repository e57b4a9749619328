/*
 * Divides the level-complete frame into a banner strip at the top and the content below it, both
 * measured from m_contentTop. postConstruct scales that height with the injected scaler, and the
 * banner is requested once the skin itself has been created.
 */
#include "kivora/lumenfind/views/skins/LevelCompleteViewSkin.h"

#include "kivora/lumenfind/ads/AdContainer.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/views/skins/LevelSelectViewSkin.h"
#include "platform/inject/BeanContext.h"

namespace kivora::lumenfind {

LevelCompleteViewSkin::LevelCompleteViewSkin() : m_adsContainer(std::make_shared<AdContainer>()) {
    addState("disabled");
    addState("normal");
    // The level select's frames and these share one count, so the slots take turns between networks.
    m_created = addEventListener(CREATION_COMPLETE, [this](platform::Event& e) {
        // The target check keeps a child's creation event from fetching again and using up a step
        // of the shared count.
        if (e.target() == this) m_adsContainer->fetchAd(LevelSelectViewSkin::nextAdCounter() % 2 == 0);
    });
}

LevelCompleteViewSkin::~LevelCompleteViewSkin() = default;

void LevelCompleteViewSkin::inject(platform::BeanContext& context) {
    ResultFrameSkin::inject(context);
    scaler = context.get<IScaler>();
}

void LevelCompleteViewSkin::postConstruct() {
    // Computed from the constant, so a repeated run does not scale twice: a ratio of 1.5 gives
    // 120, no scaler gives 80.
    m_contentTop = CONTENT_TOP * float(scaler ? scaler->ratioMin() : 1.0);
    invalidateDisplayList();
}

void LevelCompleteViewSkin::createChildren() {
    ResultFrameSkin::createChildren();
    addChild(m_adsContainer);
}

void LevelCompleteViewSkin::layoutContent(float width, float height) {
    contentGroup()->setPosition(0, m_contentTop);
    contentGroup()->setActualSize(width, height - m_contentTop);
    m_adsContainer->setPosition(0, 0);
    m_adsContainer->setActualSize(width, m_contentTop);
}

} // namespace kivora::lumenfind
