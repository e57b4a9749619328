/*
 * Keeps the popup's content in its own list and mirrors it into the skin's slot whenever one is
 * attached, so content survives a skin change. Joining the stage registers a back-key listener on
 * the popup layer, and leaving the stage drops it. A back key is consumed first and then handed to
 * the overridable backKeyPressed.
 */
#include "kivora/mobile/components/popup/GenericPopup.h"

#include <algorithm>

namespace kivora::mobile {

GenericPopup::GenericPopup() {
    registerSkinPart(CONTENT_GROUP);
    m_stageListeners += addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
        // Stage events aimed at another object, such as a child, must not touch this popup's
        // registration.
        if (e.target() != this) return;
        if (auto layer = popupLayer())
            m_backKey = layer->onBackKey([this](platform::Event& key) { onBackKey(key); }, BACK_KEY_PRIORITY);
    });
    m_stageListeners += addEventListener(REMOVED_FROM_STAGE, [this](platform::Event& e) {
        if (e.target() != this) return;
        m_backKey.reset();
    });
}

GenericPopup::~GenericPopup() = default;

void GenericPopup::onBackKey(platform::Event& event) {
    // Taken here: the navigator does not go back and the application does not quit.
    event.stopPropagation();
    event.preventDefault();
    backKeyPressed();
}

void GenericPopup::backKeyPressed() {
    if (auto layer = popupLayer()) layer->removePopup(this);
}

void GenericPopup::addElement(const std::shared_ptr<platform::DisplayObject>& element) {
    if (!element) return;
    // An element added twice is listed once, though addChild still runs again for it.
    if (std::find(m_elements.begin(), m_elements.end(), element) == m_elements.end())
        m_elements.push_back(element);
    if (m_contentGroup) m_contentGroup->addChild(element);
}

void GenericPopup::removeElement(const std::shared_ptr<platform::DisplayObject>& element) {
    auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it == m_elements.end()) return;
    m_elements.erase(it);
    if (m_contentGroup) m_contentGroup->removeChild(element);
}

void GenericPopup::partAdded(const std::string& name,
                             const std::shared_ptr<platform::DisplayObject>& instance) {
    if (name != CONTENT_GROUP) return;
    m_contentGroup = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(instance);
    // An instance that is no container leaves the slot empty; the elements stay listed for a later
    // one.
    if (!m_contentGroup) return;
    // List order decides the child order in the new slot.
    for (const auto& element : m_elements)
        m_contentGroup->addChild(element);
}

void GenericPopup::partRemoved(const std::string& name,
                               const std::shared_ptr<platform::DisplayObject>& instance) {
    // Only the slot in use is emptied; m_elements stays filled for the next skin.
    if (name != CONTENT_GROUP || instance != m_contentGroup) return;
    for (const auto& element : m_elements)
        m_contentGroup->removeChild(element);
    m_contentGroup.reset();
}

} // namespace kivora::mobile
