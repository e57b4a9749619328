#include "kivora/lumenfind/views/skins/ResultFrameSkin.h"

#include "kivora/lumenfind/events/SoundEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

ResultFrameSkin::ResultFrameSkin()
    : m_background(SkinAssets::DEFAULT_BACKGROUND.instantiateBitmap()),
      m_contentGroup(std::make_shared<platform::Group>()) {
    m_background->setSmoothing(true);
    m_background->setMouseEnabled(false);
}

ResultFrameSkin::~ResultFrameSkin() = default;

void ResultFrameSkin::createChildren() {
    platform::Skin::createChildren();
    addChild(m_background);
    addChild(m_contentGroup);
    setPart(CONTENT_GROUP, m_contentGroup);
    if (m_backButton) addChild(m_backButton);
}

void ResultFrameSkin::addBackButton() {
    m_backButton = std::make_shared<kivora::mobile::SpriteSheetButton>();
    m_backButton->setName("backButton");
    m_backButton->setData(ButtonAssets::getSpriteSheetData());
    m_backButton->setStyle("frameUp", std::string("back_up"));
    m_backButton->setStyle("frameDown", std::string("back_down"));
    m_listeners += m_backButton->addEventListener(platform::Button::BUTTON_DOWN, [this](platform::Event&) {
        SoundEvent e(SoundEvent::EVENT_PLAY, "fx.click", std::string("click"));
        dispatch(e);
    });
    m_listeners += m_backButton->addEventListener(platform::MouseEvent::CLICK,
                                                  [this](platform::Event&) { onBackClick(); });
}

void ResultFrameSkin::onBackClick() {
    ViewEvent e(ViewEvent::MAIN_MENU_VIEW);
    dispatch(e);
}

void ResultFrameSkin::updateDisplayList(float width, float height) {
    platform::Skin::updateDisplayList(width, height);
    m_background->setSize(width, height);
    layoutContent(width, height);
    if (m_backButton) {
        m_backButton->setPosition(20, 20);
        m_backButton->setActualSize(m_backButton->preferredWidth(), m_backButton->preferredHeight());
    }
}

void ResultFrameSkin::layoutContent(float width, float height) {
    m_contentGroup->setPosition(0, 0);
    m_contentGroup->setActualSize(width, height);
}

} // namespace kivora::lumenfind
