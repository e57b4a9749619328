#include "kivora/mobile/incentives/components/FerngroveInfoText.h"

#include "kivora/mobile/incentives/skins/Assets.h"
#include "platform/display/Label.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/VerticalLayout.h"

#include <algorithm>
#include <cmath>

namespace kivora::mobile::incentives {

namespace {
std::shared_ptr<platform::Label> text(const std::string& words, std::uint32_t colour) {
    auto l = std::make_shared<platform::Label>(words);
    l->setFontFamily(Assets::TEXT_FONT);
    l->setFontSize(FerngroveInfoText::FONT_SIZE);
    l->setColor(colour);
    l->setTextAlign(platform::TextAlign::Center);
    l->setMultiline(true);
    l->setWidth(FerngroveInfoText::WIDTH);
    return l;
}
} // namespace

std::string FerngroveInfoText::topTextFor(const std::string& rewardInfo) {
    // Before any status answer there is no amount to name.
    return "Enter your Ferngrove username to get\n" +
           (rewardInfo.empty() ? std::string("your reward") : rewardInfo) + "\nNot a member yet? Go to";
}

FerngroveInfoText::FerngroveInfoText(const std::string& rewardInfo, std::function<void()> onLink)
    : m_top(text(topTextFor(rewardInfo), 0x3B2A10)), m_link(text(LINK_TEXT, 0x1A55C8)),
      m_bottom(text(BOTTOM_TEXT, 0x3B2A10)) {
    setSize(WIDTH, HEIGHT);
    auto column = std::make_shared<platform::VerticalLayout>();
    column->setGap(GAP);
    column->setHorizontalAlign(platform::HorizontalAlign::Center);
    setLayout(column);
    // Only the link takes taps; the texts above and below it are left out of mouse handling.
    m_top->setMouseEnabled(false);
    m_bottom->setMouseEnabled(false);
    addChild(m_top);
    addChild(m_link);
    addChild(m_bottom);
    m_linkClick =
        m_link->addEventListener(platform::MouseEvent::CLICK, [onLink = std::move(onLink)](platform::Event&) {
            // Calling an empty std::function throws, so a missing callback makes the tap do
            // nothing.
            if (onLink) onLink();
        });
}

FerngroveInfoText::~FerngroveInfoText() = default;

void FerngroveInfoText::updateDisplayList(float width, float height) {
    // The base pass must come first: it places the children from the top, and the shift below is
    // added to those positions.
    platform::Group::updateDisplayList(width, height);
    // The column stands in the middle of the box, not at its top.
    const float offset = std::floor(std::max(0.0f, height - contentHeight()) / 2);
    // All labels move by the same offset, so the gaps stay. With a height of 290 and content of
    // 245 the offset is 22 (22.5 rounded down); content taller than the box gives 0.
    for (const auto& child : children())
        child->setY(child->y() + offset);
}

} // namespace kivora::mobile::incentives
