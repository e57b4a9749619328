/*
 * Holds one hidden object and keeps a check mark in step with its found flag. The object and the
 * check picture may arrive in either order, as both setData and bindFound set the mark at once.
 */
#include "kivora/lumenfind/components/HiddenObjectPreview.h"

#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"

namespace kivora::lumenfind {

HiddenObjectPreview::~HiddenObjectPreview() = default;

void HiddenObjectPreview::setData(const std::any& data) {
    // Only a std::any holding exactly this pointer type matches; a pointer to a derived type is
    // ignored.
    if (auto object = std::any_cast<std::shared_ptr<IHiddenObject>>(&data)) setData(*object);
}

void HiddenObjectPreview::setData(std::shared_ptr<IHiddenObject> object) {
    if (!object || object == m_data) return;
    m_data = std::move(object);
    // Assigning the new connection replaces the one to the previous object.
    m_foundListener = m_data->addEventListener(IHiddenObject::OBJECT_FOUND_CHANGE, [this](platform::Event&) {
        if (auto check = m_check.lock(); check && m_data) check->setVisible(m_data->found());
    });
    if (auto check = m_check.lock()) check->setVisible(m_data->found());
    // A locator glow belongs to the object it was put on.
    clearFilters();
    showObject();
    platform::Event notice(DATA_CHANGE);
    dispatchEvent(notice);
}

void HiddenObjectPreview::bindFound(std::shared_ptr<platform::DisplayObject> checkImage) {
    checkImage->setVisible(m_data && m_data->found());
    m_check = checkImage;
}

} // namespace kivora::lumenfind
