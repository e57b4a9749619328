/*
 * Ties the skin's life as a bean to the screen's time on the stage, and passes the skin's content
 * group on to the derived screen through fillContent.
 */
#include "kivora/lumenfind/views/MenuScreenView.h"

#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

MenuScreenView::MenuScreenView() {
    registerSkinPart("contentGroup", true);
}

MenuScreenView::~MenuScreenView() = default;

void MenuScreenView::joinedStage() {
    // The frame is made with the screen's children; it takes its beans right after the screen.
    initialize();
    // A skin that is not a bean casts to null and is left alone.
    if (auto frame = std::dynamic_pointer_cast<platform::Bean>(skin())) RuntimeInjector::setUp(frame);
}

void MenuScreenView::leftStage() {
    if (auto frame = std::dynamic_pointer_cast<platform::Bean>(skin())) RuntimeInjector::tearDown(frame);
}

void MenuScreenView::partAdded(const std::string& name,
                               const std::shared_ptr<platform::DisplayObject>& instance) {
    BeanView::partAdded(name, instance);
    if (name != "contentGroup") return;
    m_contentArea = std::dynamic_pointer_cast<platform::Group>(instance);
    // This runs for each contentGroup part that arrives, so an override of fillContent must bear a
    // repeated call.
    if (m_contentArea) fillContent(*m_contentArea);
}

} // namespace kivora::lumenfind
