#include "kivora/lumenfind/level/hiddenObject/HiddenObject.h"

#include "kivora/lumenfind/level/LevelEvent.h"

namespace kivora::lumenfind {

// What a placed object holds in its scene.
struct HiddenObject::Scene {
    std::weak_ptr<platform::DisplayObjectContainer> container;
    double scale = 1;
};

HiddenObject::HiddenObject(std::string id, int type, std::string imageSrc, std::string previewSrc,
                           std::string literal, ObjectRect rect, int childIndex, const std::string& pathPrefix,
                           double previewX, double previewY)
    : m_id(std::move(id)), m_type(type), m_literal(std::move(literal)), m_rect(rect), m_childIndex(childIndex),
      m_previewX(previewX), m_previewY(previewY) {
    if (!imageSrc.empty() && imageSrc.find(LEVELS_FOLDER_MARK) == std::string::npos) {
        m_imageSrc = pathPrefix + imageSrc;
        m_previewSrc = pathPrefix + previewSrc;
    } else {
        m_imageSrc = std::move(imageSrc);
        m_previewSrc = std::move(previewSrc);
    }
}

HiddenObject::~HiddenObject() = default;

void HiddenObject::setFound(bool value) {
    m_found = value;
    platform::Event notice(OBJECT_FOUND_CHANGE);
    dispatchEvent(notice);
}

void HiddenObject::setTempInactive(bool value) {
    m_tempInactive = value;
    platform::Event notice(TEMP_INACTIVE_CHANGE);
    dispatchEvent(notice);
}

void HiddenObject::init(const std::shared_ptr<platform::DisplayObjectContainer>& container, double scale) {
    setFound(false);
    // A hint left running by an earlier play must not end anything of this one.
    m_hintEnd.reset();
    m_hintShowing = false;
    m_scene = std::make_unique<Scene>();
    m_scene->container = container;
    m_scene->scale = scale;
}

void HiddenObject::reveal() { setFound(true); }

void HiddenObject::showHint() {
    if (m_hintShowing) return;
    m_hintShowing = true;
    std::weak_ptr<HiddenObject> weak = weak_from_this();
    m_hintEnd = platform::ScheduledCall(HINT_MS, [weak] {
        if (auto self = weak.lock()) self->endHint();
    });
}

void HiddenObject::endHint() {
    m_hintShowing = false;
    LevelEvent end(LevelEvent::HINT_ANIMATION_END);
    dispatchEvent(end);
}

void HiddenObject::onFadeEnd() {
    destroy();
    LevelEvent revealed(LevelEvent::OBJECT_REVEALED);
    dispatchEvent(revealed);
}

void HiddenObject::destroy() { m_scene.reset(); }

} // namespace kivora::lumenfind
