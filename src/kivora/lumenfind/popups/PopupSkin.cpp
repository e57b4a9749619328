/*
 * Lays out a popup's skin: a dimmed backdrop, and content centred over it that grows and fades in.
 * createChildren builds the parts and the tap handler; postConstruct reads the sheet scale, starts
 * the opening and adjusts the look when a popping word is set; updateDisplayList combines the
 * sheet scale with the scaler's ratio. The content holder keeps its origin at the content's
 * centre, so the skin only has to place that one point. A tap outside the content closes the host.
 */
#include "kivora/lumenfind/popups/PopupSkin.h"

#include "kivora/lumenfind/popups/TwinScenePopup.h"
#include "kivora/lumenfind/popups/PopupFrame.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheet.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/effects/Animate.h"
#include "platform/effects/Parallel.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/ui/Group.h"

#include <cmath>

namespace kivora::lumenfind {

namespace {

// The content holder: its origin is the centre of the content, so the opening scale grows the
// content from its middle. The content slot is centred on the origin, the stars sit on its top edge.
class PopupContentGroup : public platform::Group {
public:
    std::shared_ptr<platform::UIComponent> slot;
    std::shared_ptr<platform::UIComponent> stars;

protected:
    void measure() override {
        if (!slot) return;
        // Only the slot counts towards the size; the stars hang over its edge without enlarging
        // it.
        setMeasuredSize(slot->preferredWidth() * slot->scaleX(), slot->preferredHeight() * slot->scaleY());
    }
    void updateDisplayList(float width, float height) override {
        platform::Group::updateDisplayList(width, height);
        if (!slot) return;
        const float w = slot->preferredWidth() * slot->scaleX();
        const float h = slot->preferredHeight() * slot->scaleY();
        // A slot of 400 by 300 goes to (-200, -150). Stars of 200 by 60 at scale 1 then go to
        // (-100, -180), half above the slot's top edge and half below it.
        slot->setPosition(std::floor(-w / 2), std::floor(-h / 2));
        if (stars)
            stars->setPosition(std::floor(-stars->preferredWidth() / 2),
                               std::floor(-h / 2 - stars->preferredHeight() / 2));
    }
};

} // namespace

PopupSkin::PopupSkin() {
    addState("disabled");
    addState("normal");
}

PopupSkin::~PopupSkin() = default;

std::shared_ptr<TwinScenePopup> PopupSkin::host() const {
    return std::dynamic_pointer_cast<TwinScenePopup>(hostComponent());
}

void PopupSkin::createChildren() {
    m_popupBack = std::make_shared<platform::Shape>();
    // The backdrop only dims: taps on it reach the skin itself (the outside-tap test and the
    // host's outsideClickClose both look at the skin).
    m_popupBack->setMouseEnabled(false);
    addChild(m_popupBack);

    auto content = std::make_shared<PopupContentGroup>();
    m_popupContent = content;
    m_contentGroup = std::make_shared<platform::Group>();
    m_picture = std::make_shared<platform::Bitmap>();
    m_stars = std::make_shared<kivora::mobile::SpriteSheet>();
    content->slot = m_contentGroup;
    content->stars = m_stars;
    m_popupContent->addChild(m_picture);
    m_popupContent->addChild(m_contentGroup);
    m_popupContent->addChild(m_stars);
    addChild(m_popupContent);

    setPart(POPUP_BACK, m_popupBack);
    setPart(POPUP_CONTENT, m_popupContent);
    setPart(CONTENT_GROUP, m_contentGroup);
    setPart(STARS, m_stars);
    setPart(POPUP_IMAGE, m_picture);

    m_listeners +=
        on<platform::MouseEvent>(platform::MouseEvent::CLICK, [this](platform::MouseEvent& e) { onTap(e); });
}

void PopupSkin::inject(platform::BeanContext& context) {
    platform::Bean::inject(context);
    scaler = context.get<IScaler>();
}

void PopupSkin::postConstruct() {
    // Back to 1 first, so a missing or rejected value does not leave an earlier scale in force. A
    // scaleDifference of 2 gives 0.5.
    m_sheetScale = 1;
    if (auto difference = platform::ResourceBundles::getNumber("assets", "scaleDifference")) {
        if (*difference > 0 && std::isfinite(*difference))
            m_sheetScale = 1 / *difference;
        else
            platform::Log::warning("popups",
                                   "\"scaleDifference\" must be a positive number; the popups draw unscaled");
    }
    invalidateDisplayList();

    if (m_completeEffect) m_completeEffect->stop();
    // The callback holds the group weakly and does nothing once the group is gone.
    std::weak_ptr<platform::Group> content = m_popupContent;
    auto fadeIn = std::make_shared<platform::Animate>(
        [content](double a) {
            if (auto c = content.lock()) c->setAlpha(float(a));
        },
        0.0, 1.0);
    fadeIn->setOwner(m_popupContent);
    fadeIn->setDuration(FADE_MS);
    m_completeEffect = PopupFrame::playOpening(*this, m_popupContent, std::move(fadeIn), m_listeners);

    if (!LMFGlobals::PoppingWord.empty()) {
        m_stars->setVisible(false);
        // Only the shape turns transparent; the skin's own sheet is still painted, so taps outside
        // the content still arrive.
        m_popupBack->setAlpha(0);
        m_contentOffsetX = WORD_OFFSET_X;
        invalidateDisplayList();
    }
}

void PopupSkin::preDestroy() {
    if (m_completeEffect) m_completeEffect->stop();
}

void PopupSkin::updateDisplayList(float width, float height) {
    PopupFrame::paintBackdrop(graphics(), m_popupBack->graphics(), 0, 0, width, height);

    // The popups' art is made at the sheet's scale; the scaler fits it to the application.
    const double ratio = scaler ? scaler->ratioMin() : 1.0;
    // A sheet scale of 0.5 and a ratio of 1.5 give 0.75; a ratio of zero or less counts as 1.
    const float contentScale = float(m_sheetScale * (ratio > 0 ? ratio : 1.0));
    // The holder measures and centres by the slot's scale, so a change must invalidate both. Doing
    // so only on a change keeps each layout pass from asking for another.
    if (m_contentGroup->scaleX() != contentScale || m_contentGroup->scaleY() != contentScale) {
        m_contentGroup->setScale(contentScale);
        m_popupContent->invalidateSize();
        m_popupContent->invalidateDisplayList();
    }
    m_stars->setScale(float(m_sheetScale));
    m_popupContent->setPosition(std::floor(width / 2 + m_contentOffsetX), std::floor(height / 2));
}

void PopupSkin::onTap(platform::MouseEvent& event) {
    auto* target = dynamic_cast<platform::DisplayObject*>(event.target());
    if (!target) return;
    // The event's local point is in the target's coordinates, so the bounds are taken in that same
    // space, whichever nested child was tapped.
    const platform::Rect bounds = m_popupContent->getBounds(target);
    if (bounds.contains({event.localX, event.localY})) return;
    if (auto h = host()) h->close();
}

} // namespace kivora::lumenfind
