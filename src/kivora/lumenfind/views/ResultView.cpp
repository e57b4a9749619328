/*
 * Owns a content group that exists from construction, so a derived screen can fill it before there
 * is a frame, and moves that group into the skin's content part once the part arrives. The skin is
 * set up as a bean when the screen joins the stage and torn down when it leaves. The helpers wire
 * buttons and dispatch sound and view events from the screen itself.
 */
#include "kivora/lumenfind/views/ResultView.h"

#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/views/skins/ButtonWiring.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

ResultView::ResultView() : m_content(std::make_shared<platform::Group>()) {
    registerSkinPart(CONTENT_GROUP);
    m_activateListener = addEventListener(VIEW_ACTIVATE, [this](platform::Event& e) {
        // An activation whose target is some other object is passed over, so only the screen's own
        // one reaches onViewActivate.
        if (e.target() == this) onViewActivate();
    });
}

ResultView::~ResultView() = default;

void ResultView::createChildren() {
    // The base goes first: if it brings in a skin, partAdded has already placed the content, and
    // the parent check below then leaves it there.
    BeanView::createChildren();
    // Without a frame the content stands on the screen itself.
    if (!m_content->parent()) addChild(m_content);
}

void ResultView::partAdded(const std::string& name,
                           const std::shared_ptr<platform::DisplayObject>& instance) {
    if (name != CONTENT_GROUP) return;
    if (auto group = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(instance)) {
        // The content leaves its old parent before it joins the new group, so it never stands in
        // two places.
        if (auto old = m_content->parent()) old->removeChild(m_content);
        group->addChild(m_content);
    }
}

void ResultView::partRemoved(const std::string& name,
                             const std::shared_ptr<platform::DisplayObject>& instance) {
    if (name != CONTENT_GROUP) return;
    // Only the link to the group is cut; m_content keeps the group and its children for a later
    // frame.
    if (auto group = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(instance))
        group->removeChild(m_content);
}

void ResultView::joinedStage() {
    // The frame takes its beans and the bus with the screen, and gives them up with it.
    initialize();
    if (auto frame = std::dynamic_pointer_cast<platform::Bean>(skin())) RuntimeInjector::setUp(frame);
}

void ResultView::leftStage() {
    if (auto frame = std::dynamic_pointer_cast<platform::Bean>(skin())) RuntimeInjector::tearDown(frame);
}

std::shared_ptr<kivora::mobile::SpriteSheetButton>
ResultView::addButton(const std::string& name, const std::string& frame, const std::string& soundId,
                      SoundName sound, std::function<void()> onRelease) {
    // The sheet takes the frame name first and the button's own name second, the reverse of this
    // method's parameters.
    auto button = ButtonWiring::sheetButton(frame, name);
    ButtonWiring::wire(m_buttonListeners, *button, *this, soundId, sound, std::move(onRelease));
    return button;
}

std::shared_ptr<kivora::mobile::SpriteSheetButton>
ResultView::addButton(const std::string& name, const std::string& frame, std::function<void()> onRelease) {
    auto button = ButtonWiring::sheetButton(frame, name);
    ButtonWiring::wireSilent(m_buttonListeners, *button, std::move(onRelease));
    return button;
}

void ResultView::playSound(const std::string& id, SoundName sound) {
    ButtonWiring::playSound(*this, id, sound);
}

void ResultView::sendSound(const std::string& type, const std::string& id) {
    SoundEvent e(type, id);
    dispatch(e);
}

void ResultView::sendView(const std::string& type, std::optional<ViewData> data) {
    ViewEvent e(type, std::move(data));
    dispatch(e);
}

} // namespace kivora::lumenfind
