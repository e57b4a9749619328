#include "kivora/lumenfind/popups/RatePopup.h"

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/resources/PopupAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/Group.h"
#include "platform/ui/VerticalLayout.h"

namespace kivora::lumenfind {

RatePopup::RatePopup()
    : m_panel(std::make_shared<platform::Group>()),
      m_background(PopupAssets::RATE_BACKGROUND.instantiateBitmap()),
      m_buttons(std::make_shared<platform::Group>()),
      m_rateNowButton(makeSheetButton("rateNowButton", "rate_now")),
      m_remindLaterButton(makeSheetButton("remindLaterButton", "remind_later")),
      m_neverButton(makeSheetButton("neverButton", "never")) {
    m_background->setSmoothing(true);
    m_background->setMouseEnabled(false);
    auto column = std::make_shared<platform::VerticalLayout>();
    column->setGap(12);
    column->setHorizontalAlign(platform::HorizontalAlign::Center);
    m_buttons->setLayout(column);
    m_buttons->addChild(m_rateNowButton);
    m_buttons->addChild(m_remindLaterButton);
    m_buttons->addChild(m_neverButton);
    auto stack = std::make_shared<platform::VerticalLayout>();
    stack->setGap(16);
    stack->setHorizontalAlign(platform::HorizontalAlign::Center);
    m_panel->setLayout(stack);
    m_panel->addChild(m_background);
    m_panel->addChild(m_buttons);
    addElement(m_panel);

    const std::pair<std::shared_ptr<kivora::mobile::SpriteSheetButton>, const char*> answers[] = {
        {m_rateNowButton, ActionEvent::RATE_IT_NOW},
        {m_remindLaterButton, ActionEvent::REMIND_ME_LATER},
        {m_neverButton, ActionEvent::RATE_APP_NEVER}};
    for (const auto& [button, type] : answers) {
        std::string eventType = type;
        m_buttonListeners += button->addEventListener(
            platform::MouseEvent::CLICK, [this, eventType](platform::Event&) { answer(eventType); });
    }
}

RatePopup::~RatePopup() = default;

void RatePopup::postConstruct() {
    TwinScenePopup::postConstruct();
    for (const auto& button : {m_rateNowButton, m_remindLaterButton, m_neverButton})
        button->setData(sheetData());
}

void RatePopup::answer(const std::string& eventType) {
    if (closed()) return;
    // The bus is kept in hand: closing tears the popup down, after which it sends nothing itself.
    auto bus = dispatcher();
    close();
    ActionEvent e(eventType);
    if (bus) bus->dispatch(e);
}

} // namespace kivora::lumenfind
