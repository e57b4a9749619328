#include "kivora/mobile/components/buttons/SpriteSheetButtonSkin.h"

#include "kivora/mobile/components/StyleValues.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"

#include <cmath>

namespace kivora::mobile {

SpriteSheetButtonSkin::SpriteSheetButtonSkin() : m_view(std::make_shared<SpriteSheet>()) {
    // The buttons share their sheets: the view never frees one on removal.
    m_view->setDisposeOnRemove(false);
}

SpriteSheetButtonSkin::~SpriteSheetButtonSkin() = default;

std::shared_ptr<SpriteSheetButton> SpriteSheetButtonSkin::button() const {
    return std::dynamic_pointer_cast<SpriteSheetButton>(hostComponent());
}

void SpriteSheetButtonSkin::setSkinChanged() {
    m_skinChanged = true;
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
}

void SpriteSheetButtonSkin::createChildren() {
    BaseButtonSkin::createChildren();
    addChild(m_view);
    if (auto host = button()) {
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        m_dataListener = host->addEventListener(SpriteSheetButton::DATA_CHANGE, [weak](platform::Event&) {
            if (auto self = std::static_pointer_cast<SpriteSheetButtonSkin>(weak.lock()))
                self->invalidateProperties();
        });
    }
}

std::string SpriteSheetButtonSkin::frameForState(const std::string& state) const {
    auto host = hostComponent();
    if (!host) return {};
    const char* style = state == "down" ? "frameDown" : "frameUp";
    auto frame = styleText(host->getStyle(style)).value_or("");
    // Without a pressed frame the up frame stays.
    if (frame.empty() && state == "down") frame = styleText(host->getStyle("frameUp")).value_or("");
    return frame;
}

void SpriteSheetButtonSkin::commitProperties() {
    BaseButtonSkin::commitProperties();
    if (!m_view->data() || m_skinChanged)
        if (auto host = button()) m_view->setData(host->data());
}

void SpriteSheetButtonSkin::stateChanged(const std::string& oldState, const std::string& newState) {
    BaseButtonSkin::stateChanged(oldState, newState);
    if (frameForState(newState) != m_view->frame()) m_skinChanged = true;
    // Without a pressed frame the up frame is still scaled while pressed.
    auto host = hostComponent();
    if ((newState == "down") != (oldState == "down") && host && styleNumber(host->getStyle("frameDownScale")))
        m_skinChanged = true;
    invalidateDisplayList();
}

void SpriteSheetButtonSkin::measure() {
    // Pressing never changes the layout: "down" keeps the sizes measured before.
    if (currentState() == "down") return;
    setMeasuredSize(m_view->measuredWidth(), m_view->measuredHeight());
    setMeasuredMinSize(m_view->measuredMinWidth(), m_view->measuredMinHeight());
}

void SpriteSheetButtonSkin::updateDisplayList(float width, float height) {
    BaseButtonSkin::updateDisplayList(width, height);
    if (!m_skinChanged) return;
    m_skinChanged = false;
    const std::string state = currentState();
    const float mw = m_view->measuredWidth(), mh = m_view->measuredHeight();
    m_view->setFrame(frameForState(state));
    if (state == "down") {
        auto host = hostComponent();
        if (auto s = host ? styleNumber(host->getStyle("frameDownScale")) : std::nullopt) {
            // Each offset is cut to a whole number, then halved rounding down.
            auto centre = [](float room) {
                double whole = std::trunc(double(room));
                return float(std::floor(whole / 2));
            };
            m_view->setPosition(centre(width - mw * float(*s)), centre(height - mh * float(*s)));
            m_view->setScale(float(*s));
        } else {
            m_view->setPosition(0, 0);
            m_view->setScale(1);
        }
    } else if (m_view->scaleX() != 1 || m_view->scaleY() != 1) {
        m_view->setPosition(0, 0);
        m_view->setScale(1);
    }
    // The new frame is drawn in this same update.
    validateNow();
}

} // namespace kivora::mobile
