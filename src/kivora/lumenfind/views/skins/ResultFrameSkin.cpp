/*
 * Stacks a background picture, a content area and an optional back button, and lays them out on
 * each display-list pass. The pieces are made during construction, become children in
 * createChildren and get their places in updateDisplayList. A picture that finishes loading
 * anywhere inside the frame asks for a new pass. The back button's click ends in a main menu
 * event.
 */
#include "kivora/lumenfind/views/skins/ResultFrameSkin.h"

#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/lumenfind/views/skins/ButtonWiring.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/PictureEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/Group.h"

#include <cmath>

namespace kivora::lumenfind {

ResultFrameSkin::ResultFrameSkin()
    : m_background(SkinAssets::DEFAULT_BACKGROUND.instantiateBitmap()),
      m_contentGroup(std::make_shared<platform::Group>()) {
    m_background->setSmoothing(true);
    m_background->setMouseEnabled(false);
    // Pictures are placed by their own size, which is known only once they have loaded.
    platform::ListenerOptions capture;
    // The picture may sit deep inside the frame; the capture phase hears its event on the way
    // down, even if the event does not bubble.
    capture.useCapture = true;
    m_listeners += addEventListener(
        platform::PictureEvent::READY,
        [this](platform::Event& e) {
            // Every group between the picture and the frame is measured again.
            auto* picture = dynamic_cast<platform::DisplayObject*>(e.target());
            for (auto p = picture ? picture->parent() : nullptr; p && p.get() != this; p = p->parent())
                if (auto group = std::dynamic_pointer_cast<platform::UIComponent>(p)) {
                    group->invalidateSize();
                    group->invalidateDisplayList();
                }
            invalidateDisplayList();
            if (auto host = std::dynamic_pointer_cast<platform::UIComponent>(parent()))
                host->invalidateDisplayList();
        },
        capture);
}

ResultFrameSkin::~ResultFrameSkin() = default;

void ResultFrameSkin::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    m_scaler = context.get<IScaler>();
}

void ResultFrameSkin::createChildren() {
    platform::Skin::createChildren();
    addChild(m_background);
    addChild(m_contentGroup);
    setPart(CONTENT_GROUP, m_contentGroup);
    // Added last, so the button draws above the content. It is null unless addBackButton has run.
    if (m_backButton) addChild(m_backButton);
}

void ResultFrameSkin::addBackButton() {
    m_backButton = ButtonWiring::sheetButton("back", "backButton");
    ButtonWiring::wireClick(m_listeners, *m_backButton, *this, [this] { onBackClick(); });
}

void ResultFrameSkin::onBackClick() {
    ViewEvent e(ViewEvent::MAIN_MENU_VIEW);
    dispatch(e);
}

void ResultFrameSkin::updateDisplayList(float width, float height) {
    platform::Skin::updateDisplayList(width, height);
    m_background->setSize(width, height);
    // Runs before the scaling because it restores the area to its full size. Without that, the
    // division by r would be applied again on each pass, so an override has to set the size too.
    layoutContent(width, height);
    // The screen's content keeps design coordinates: the area is scaled to the display like the menus.
    const double ratio = m_scaler ? m_scaler->ratioMin() : 1.0;
    // A zero, negative, infinite or NaN ratio falls back to 1, since r is a divisor below.
    const float r = ratio > 0 && std::isfinite(ratio) ? float(ratio) : 1.0f;
    m_contentGroup->setScale(r);
    // At r 2 an area 1000 wide gets 500 design units, which cover 1000 again once scaled.
    m_contentGroup->setActualSize(m_contentGroup->width() / r, m_contentGroup->height() / r);
    // The screen's own content fills the area and is placed against its size, so the screen lays
    // itself out again whenever the area changes.
    const float areaW = m_contentGroup->width(), areaH = m_contentGroup->height();
    for (const auto& child : m_contentGroup->children()) {
        auto content = std::dynamic_pointer_cast<platform::UIComponent>(child);
        // This check ends the cycle: the host's new layout may lead back here, and children that
        // already fit ask for nothing more.
        if (!content || (content->width() == areaW && content->height() == areaH)) continue;
        content->setWidth(areaW);
        content->setHeight(areaH);
        if (auto host = std::dynamic_pointer_cast<platform::UIComponent>(parent()))
            host->invalidateDisplayList();
    }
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
