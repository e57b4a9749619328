/*
 * Builds and lays out the pause screen's frame on top of ResultFrameSkin, which supplies the
 * background, the content area and the back button. The constructor makes the parts, inject hands
 * out the beans, createChildren adds the parts after the base's children, and layoutContent places
 * them in each of the base's layout passes. The area it gives the content group is in frame units;
 * the base converts it to design units afterwards.
 */
#include "kivora/lumenfind/views/skins/PauseViewSkin.h"

#include "kivora/lumenfind/components/RegularStarsDisplayer.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/views/skins/PellSign.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "platform/display/Bitmap.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

PauseViewSkin::PauseViewSkin()
    : m_starsDisplayer(std::make_shared<RegularStarsDisplayer>()),
      m_bottomBar(SkinAssets::BOTTOM_BAR.instantiateBitmap()),
      m_pellSign(std::make_shared<kivora::mobile::AnimatedSpriteSheet>()) {
    addBackButton();
    m_starsDisplayer->setName("starsDisplayer");
    m_bottomBar->setName("bottomBar");
    m_bottomBar->setMouseEnabled(false);
    m_pellSign->setName("pellSign");
    m_pellSign->setData(std::make_shared<kivora::mobile::SpriteSheetData>(
        kivora::mobile::EmbeddedAsset("clips", "PellLogo_png"),
        kivora::mobile::EmbeddedAsset("clips", "PellLogo_xml")));
    m_pellSign->setRepeatCount(0);
    m_pellSign->setAutoPlay(true);
    m_pellSign->setMouseEnabled(false);
}

PauseViewSkin::~PauseViewSkin() = default;

void PauseViewSkin::inject(platform::BeanContext& context) {
    ResultFrameSkin::inject(context);
    // The base keeps its own scaler private, so this frame fetches one for layoutContent.
    scaler = context.get<IScaler>();
    m_starsDisplayer->inject(context);
}

void PauseViewSkin::createChildren() {
    ResultFrameSkin::createChildren();
    addChild(m_bottomBar);
    addChild(m_pellSign);
    addChild(m_starsDisplayer);
    m_starsDisplayer->setCurrentState(SkinAssets::currentSkin());
}

void PauseViewSkin::layoutContent(float width, float height) {
    const float ratio = scaler ? float(scaler->ratioMin()) : 1.0f;
    const float barHeight = float(m_bottomBar->sourceHeight()) * ratio;
    m_bottomBar->setSize(width, barHeight);
    m_bottomBar->setPosition(0, height - barHeight);
    m_pellSign->setActualSize(m_pellSign->preferredWidth(), m_pellSign->preferredHeight());
    PellSign::place(*m_pellSign, width, height, ratio);
    m_starsDisplayer->setActualSize(m_starsDisplayer->preferredWidth(), m_starsDisplayer->preferredHeight());
    m_starsDisplayer->setPosition(width - m_starsDisplayer->preferredWidth() - 20 * ratio, 20 * ratio);
    // The area starts below a strip of 100 design units and ends at the bar: a frame of 1024 by
    // 768 at ratio 1 with a bar 68 high leaves 1024 by 600 at y 100.
    contentGroup()->setPosition(0, 100 * ratio);
    contentGroup()->setActualSize(width, height - 100 * ratio - barHeight);
}

} // namespace kivora::lumenfind
