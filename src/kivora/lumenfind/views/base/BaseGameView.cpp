/*
 * Holds elements given for the side panel and the dialogue until the skin offers a group for them,
 * then moves them in. Either side may come first: the setters try the move at once, and partAdded
 * tries it again when a slot appears. A successful move empties the waiting list.
 */
#include "kivora/lumenfind/views/base/BaseGameView.h"

#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/log/Assert.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

BaseGameView::BaseGameView() {
    registerSkinPart(LEFT_GROUP, true);
    registerSkinPart(DIALOGUE_GROUP, true);
    registerSkinPart(CONTENT_GROUP, false);
}

BaseGameView::~BaseGameView() = default;

void BaseGameView::setLeftElements(std::optional<Elements> elements) {
    // The lists compare by element pointer. After a move the waiting list is none, so giving the
    // same elements again is not taken for a repeat.
    if (elements == m_leftElements) return;
    m_leftElements = std::move(elements);
    moveInto(m_leftGroup, m_leftElements);
    // The notice follows the move, so with a slot present a listener already finds leftElements()
    // empty.
    platform::Event notice(LEFT_ELEMENTS_CHANGE);
    dispatchEvent(notice);
}

void BaseGameView::setDialogueElements(std::optional<Elements> elements) {
    if (elements == m_dialogueElements) return;
    m_dialogueElements = std::move(elements);
    moveInto(m_dialogueGroup, m_dialogueElements);
    platform::Event notice(DIALOGUE_ELEMENTS_CHANGE);
    dispatchEvent(notice);
}

std::string BaseGameView::getCurrentSkinState() const {
    // An empty look falls back to "normal", so the skin is not asked for a state without a name.
    return LMFGlobals::gameViewSkin.empty() ? "normal" : LMFGlobals::gameViewSkin;
}

void BaseGameView::partAdded(const std::string& name,
                             const std::shared_ptr<platform::DisplayObject>& instance) {
    auto group = std::dynamic_pointer_cast<platform::Group>(instance);
    LF_ASSERT(group, "the play screen's skin part \"" + name + "\" is not a group");
    if (name == LEFT_GROUP) {
        m_leftGroup = group;
        moveInto(m_leftGroup, m_leftElements);
    } else if (name == DIALOGUE_GROUP) {
        m_dialogueGroup = group;
        moveInto(m_dialogueGroup, m_dialogueElements);
    } else if (name == CONTENT_GROUP) {
        m_contentGroup = group;
    }
}

// Elements already moved into a slot are not put back on the waiting list; a later slot receives
// only what was set since.
void BaseGameView::partRemoved(const std::string& name, const std::shared_ptr<platform::DisplayObject>&) {
    if (name == LEFT_GROUP)
        m_leftGroup.reset();
    else if (name == DIALOGUE_GROUP)
        m_dialogueGroup.reset();
    else if (name == CONTENT_GROUP)
        m_contentGroup.reset();
}

void BaseGameView::moveInto(const std::shared_ptr<platform::Group>& group,
                            std::optional<Elements>& elements) {
    if (!group || !elements) return;
    for (const auto& element : *elements)
        if (element) group->addChild(element);
    // Marks the list as taken, so a further call does nothing. Null entries were skipped above and
    // are dropped with it.
    elements.reset();
}

} // namespace kivora::lumenfind
