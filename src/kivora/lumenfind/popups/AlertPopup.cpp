#include "kivora/lumenfind/popups/AlertPopup.h"

#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/popups/AlertPopupSkin.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "platform/display/Label.h"
#include "platform/display/MouseEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/PopupManager.h"

namespace kivora::lumenfind {

AlertPopup::AlertPopup() : m_label(std::make_shared<platform::Label>(Alert::text())) {
    platform::TextFormat format = m_label->format();
    format.fontSize = FONT_SIZE;
    format.color = TEXT_COLOR;
    format.align = platform::TextAlign::Center;
    m_label->setFormat(format);
    m_label->setMouseEnabled(false);
    registerSkinPart(CONTENT_GROUP, true);
    setSkinFactory([] { return std::make_shared<AlertPopupSkin>(); });

    m_listeners += addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
        if (e.target() != this || m_opened) return;
        m_opened = true;
        RuntimeInjector::setUp(std::static_pointer_cast<AlertPopup>(shared_from_this()));
        if (auto s = std::dynamic_pointer_cast<platform::Bean>(skin())) RuntimeInjector::setUp(s);
        // The back key does not close the box, but nor may it take the screen away from under it:
        // only a tap answers "Tap to resume".
        if (auto layer = popupLayer())
            m_backKey =
                layer->onBackKey([](platform::Event& key) { key.preventDefault(); }, BACK_KEY_PRIORITY);
    });
    m_listeners += addEventListener(REMOVED_FROM_STAGE, [this](platform::Event& e) {
        if (e.target() != this) return;
        m_backKey.reset();
        if (auto s = std::dynamic_pointer_cast<platform::Bean>(skin())) RuntimeInjector::tearDown(s);
        RuntimeInjector::tearDown(std::static_pointer_cast<AlertPopup>(shared_from_this()));
    });
    // Any tap on the box dismisses it (the close button's tap stops before it gets here).
    m_listeners += addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { close(); });
}

AlertPopup::~AlertPopup() = default;

void AlertPopup::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    scaler = context.get<IScaler>();
    invalidateDisplayList();
}

const std::string& AlertPopup::text() const {
    return m_label->text();
}

void AlertPopup::setText(const std::string& text) {
    m_label->setText(text);
    // The box grows or shrinks around the new text.
    if (auto group = m_contentGroup.lock()) {
        group->invalidateSize();
        group->invalidateDisplayList();
    }
}

void AlertPopup::close() {
    if (m_closed) return;
    m_closed = true;
    if (auto layer = popupLayer()) layer->removePopup(this);
    Alert::setPopupActive(false);
    // Copies: the callback may show a new alert, which replaces the stored ones.
    Alert::Callback callback = Alert::callback();
    Alert::Params params = Alert::callbackParams();
    if (callback) callback(params);
}

void AlertPopup::partAdded(const std::string& name,
                           const std::shared_ptr<platform::DisplayObject>& instance) {
    if (name != CONTENT_GROUP) return;
    if (auto group = std::dynamic_pointer_cast<platform::UIComponent>(instance)) {
        group->addChild(m_label);
        m_contentGroup = group;
    }
}

void AlertPopup::partRemoved(const std::string& name,
                             const std::shared_ptr<platform::DisplayObject>& instance) {
    if (name != CONTENT_GROUP) return;
    if (auto group = std::dynamic_pointer_cast<platform::UIComponent>(instance)) group->removeChild(m_label);
    m_contentGroup.reset();
}

} // namespace kivora::lumenfind
