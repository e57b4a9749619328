/*
 * Places the character, the speech bubble and the invitation text at fixed positions in a 630 by
 * 570 box. Either picture may be missing; the text is added regardless.
 */
#include "kivora/mobile/incentives/components/FerngrovePreview.h"

#include "kivora/mobile/incentives/components/Assets.h"
#include "kivora/mobile/incentives/components/FerngroveInfoText.h"
#include "platform/display/Bitmap.h"

namespace kivora::mobile::incentives {

FerngrovePreview::FerngrovePreview(const std::string& rewardInfo, std::function<void()> onLink)
    : m_bubble(Assets::getImage("TalkBubbleImage").instantiateBitmap()),
      m_girl(Assets::getImage("FGGirlImage").instantiateBitmap()),
      m_info(std::make_shared<FerngroveInfoText>(rewardInfo, std::move(onLink))) {
    setSize(WIDTH, HEIGHT);
    // The character stands at the left foot; the bubble with the invitation fills the rest.
    if (m_girl) {
        // The top is at 570 - 300 = 270, so the picture's foot meets the bottom edge.
        m_girl->setPosition(0, HEIGHT - 300);
        m_girl->setSize(220, 300);
        addChild(m_girl);
    }
    if (m_bubble) {
        // The bubble ends at 200 + 430 = 630, the full width, and overlaps the character by 20.
        m_bubble->setPosition(200, 40);
        m_bubble->setSize(430, 400);
        addChild(m_bubble);
    }
    // Added last, so the text is drawn over the bubble. It spans 225 to 605 across and 70 to 360
    // down, inside the bubble's 200 to 630 and 40 to 440.
    m_info->setPosition(225, 70);
    addChild(m_info);
}

FerngrovePreview::~FerngrovePreview() = default;

} // namespace kivora::mobile::incentives
