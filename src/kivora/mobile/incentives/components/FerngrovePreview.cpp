#include "kivora/mobile/incentives/components/FerngrovePreview.h"

#include "kivora/mobile/incentives/components/FerngroveInfoText.h"
#include "kivora/mobile/incentives/skins/Assets.h"
#include "platform/display/Bitmap.h"

#include <cmath>

namespace kivora::mobile::incentives {

FerngrovePreview::FerngrovePreview(const std::string& rewardInfo, std::function<void()> onLink)
    : m_bubble(Assets::getImage("TalkBubbleImage").instantiateBitmap()),
      m_girl(Assets::getImage("FGGirlImage").instantiateBitmap()),
      m_info(std::make_shared<FerngroveInfoText>(rewardInfo, std::move(onLink))) {
    setSize(WIDTH, HEIGHT);
    // The bubble with the invitation spans the top; its tail points down at the character, who stands
    // at the left foot below it.
    if (m_girl) {
        m_girl->setPosition(30, BUBBLE_HEIGHT - BUBBLE_TAIL);
        m_girl->setSize(120, 164);
        addChild(m_girl);
    }
    if (m_bubble) {
        m_bubble->setPosition(0, 0);
        m_bubble->setSize(WIDTH, BUBBLE_HEIGHT);
        addChild(m_bubble);
    }
    addChild(m_info);
    setTextScale(1);
}

FerngrovePreview::~FerngrovePreview() = default;

void FerngrovePreview::setTextScale(float scale) {
    m_info->setScale(scale);
    const float bodyHeight = BUBBLE_HEIGHT - BUBBLE_TAIL - BUBBLE_EDGE;
    m_info->setPosition(std::floor((WIDTH - FerngroveInfoText::WIDTH * scale) / 2),
                        std::floor(BUBBLE_EDGE + (bodyHeight - FerngroveInfoText::HEIGHT * scale) / 2));
}

} // namespace kivora::mobile::incentives
