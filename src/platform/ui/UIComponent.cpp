/*
 * Runs a component's deferred work: changes raise flags for properties, size and display list, and
 * the layout manager or validateNow() later runs the pass for each raised flag. The flags start
 * raised, so a new component gets its first passes without asking. Off the stage they wait until
 * enqueueAll() hands them to the manager. Style and state changes tell the subclass through hooks
 * before they dispatch their event.
 */
#include "platform/ui/UIComponent.h"

#include "platform/log/Log.h"
#include "platform/ui/LayoutManager.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <string>

namespace platform {

namespace {
// An error raised by one component's pass (a sprite sheet's unknown frame) is logged here, the
// layout boundary, and the other components are still laid out.
template <typename F> void guardedPass(const char* pass, F&& fn) {
    try {
        fn();
    } catch (const std::exception& ex) {
        Log::error("layout", std::string(pass) + " pass failed: " + ex.what());
    }
}
} // namespace

UIComponent::UIComponent() {
    // Children are made when the component first joins the stage, before anyone hears it joined.
    m_stageListener = addEventListener(
        ADDED_TO_STAGE,
        [this](Event& e) {
            // The event can also arrive for another target, which must not create this component's
            // children.
            if (e.target() != this) return;
            ensureCreated();
        },
        ListenerOptions::withPriority(INT_MAX));
}

UIComponent::~UIComponent() = default;

void UIComponent::ensureCreated() {
    // The second flag stops re-entry: createChildren() may itself lead back here, for example
    // through initialize().
    if (m_childrenCreated || m_creating) return;
    m_creating = true;
    createChildren();
    m_creating = false;
    m_childrenCreated = true;
    // Only a fallback: a state chosen before or during createChildren() is kept.
    if (m_currentState.empty() && !m_stateOrder.empty()) setCurrentState(m_stateOrder.front());
    // Needed because the flags start raised: the invalidate methods return early on a raised flag
    // and so would not tell the manager.
    enqueueAll();
}

void UIComponent::onStageChanged(bool onStage) {
    // Work asked for while off the stage is taken up when it comes back.
    if (onStage && m_childrenCreated) enqueueAll();
}

void UIComponent::enqueueAll() {
    if (!isOnStage()) return;
    auto& lm = LayoutManager::current();
    if (m_invalidProperties) lm.invalidateProperties(*this);
    if (m_invalidSize) lm.invalidateSize(*this);
    if (m_invalidDisplayList) lm.invalidateDisplayList(*this);
    if (m_childrenCreated && !m_initialized) lm.queueCreationComplete(*this);
}

void UIComponent::setWidth(float width) {
    // Compared with the explicit width, not the actual one: setting a measured width of 80 to 80
    // still makes it explicit.
    if (explicitWidth() == width) return;
    DisplayObject::setWidth(width);
    // The actual size changes at once, so width() is right before any pass has run.
    setActualSizeInternal(width, m_height);
    invalidateSize();
}

void UIComponent::setHeight(float height) {
    if (explicitHeight() == height) return;
    DisplayObject::setHeight(height);
    setActualSizeInternal(m_width, height);
    invalidateSize();
}

void UIComponent::setActualSize(float width, float height) {
    // From now on validateSize() no longer puts the preferred size in place of the size the parent
    // gave.
    m_sizedByParent = true;
    setActualSizeInternal(width, height);
}

void UIComponent::setActualSizeInternal(float width, float height) {
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    invalidateDisplayList();
    invalidateContent();
}

void UIComponent::setIncludeInLayout(bool include) {
    if (include == m_includeInLayout) return;
    m_includeInLayout = include;
    if (auto p = std::dynamic_pointer_cast<UIComponent>(parent())) {
        p->invalidateSize();
        p->invalidateDisplayList();
    }
}

void UIComponent::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    invalidateProperties();
    invalidateDisplayList();
    Event e(ENABLED_CHANGED);
    dispatchEvent(e);
}

void UIComponent::setMeasuredSize(float width, float height) {
    m_measuredWidth = std::max(0.0f, width);
    m_measuredHeight = std::max(0.0f, height);
}

void UIComponent::setMeasuredMinSize(float width, float height) {
    m_measuredMinWidth = std::max(0.0f, width);
    m_measuredMinHeight = std::max(0.0f, height);
}

void UIComponent::invalidateProperties() {
    if (m_invalidProperties) return;
    // Raised off the stage too, where it is the only record of the request until enqueueAll()
    // reads it.
    m_invalidProperties = true;
    if (isOnStage()) LayoutManager::current().invalidateProperties(*this);
}

void UIComponent::invalidateSize() {
    if (m_invalidSize) return;
    m_invalidSize = true;
    if (isOnStage()) LayoutManager::current().invalidateSize(*this);
}

void UIComponent::invalidateDisplayList() {
    if (m_invalidDisplayList) return;
    m_invalidDisplayList = true;
    if (isOnStage()) LayoutManager::current().invalidateDisplayList(*this);
}

void UIComponent::validateProperties() {
    // The children must exist before the first commit, which may work on them.
    ensureCreated();
    if (!m_invalidProperties) return;
    // Lowered before the pass, so a commit that invalidates again gets another pass, and one that
    // throws is not repeated until something invalidates it.
    m_invalidProperties = false;
    guardedPass("commit", [this] { commitProperties(); });
}

void UIComponent::validateSize() {
    if (!m_invalidSize) return;
    m_invalidSize = false;
    // Taken before measure(), so that a change in the measured size can be noticed below and
    // passed up to the parent.
    float oldW = preferredWidth(), oldH = preferredHeight();
    // With both sizes explicit, the measured size would not be used for the preferred size, so
    // measuring is skipped.
    if (!explicitWidth() || !explicitHeight()) guardedPass("measure", [this] { measure(); });
    if (!m_sizedByParent) setActualSizeInternal(preferredWidth(), preferredHeight());
    if (oldW != preferredWidth() || oldH != preferredHeight()) {
        if (auto p = std::dynamic_pointer_cast<UIComponent>(parent())) {
            p->invalidateSize();
            p->invalidateDisplayList();
        }
    }
}

void UIComponent::validateDisplayList() {
    if (!m_invalidDisplayList) return;
    m_invalidDisplayList = false;
    guardedPass("update", [this] { updateDisplayList(m_width, m_height); });
    // Asked for after each update until finishCreation() has run.
    if (!m_initialized && isOnStage()) LayoutManager::current().queueCreationComplete(*this);
}

void UIComponent::finishCreation() {
    // The flag is set before dispatching, so the event goes out once even if a listener leads back
    // here.
    if (m_initialized || !m_childrenCreated) return;
    m_initialized = true;
    Event e(CREATION_COMPLETE);
    dispatchEvent(e);
}

void UIComponent::validateNow() {
    // Holds the component while hooks and listeners run, since one of them may drop the last
    // outside reference.
    auto keep = weak_from_this().lock();
    // Collect the component subtree (parents before children) as it stands after each pass.
    auto collect = [this] {
        std::vector<std::shared_ptr<UIComponent>> all;
        std::vector<std::shared_ptr<DisplayObject>> stack{
            std::static_pointer_cast<DisplayObject>(weak_from_this().lock())};
        // The list grows while it is walked, level by level, so an index is used: inserting would
        // invalidate an iterator.
        for (std::size_t i = 0; i < stack.size(); ++i) {
            if (auto c = std::dynamic_pointer_cast<UIComponent>(stack[i])) all.push_back(c);
            if (auto cont = std::dynamic_pointer_cast<DisplayObjectContainer>(stack[i]))
                stack.insert(stack.end(), cont->children().begin(), cont->children().end());
        }
        return all;
    };
    if (!keep) {
        // Not held by a shared pointer: only this component's own passes can run.
        validateProperties();
        validateSize();
        validateDisplayList();
        return;
    }
    // A pass may raise flags again, here or elsewhere in the subtree, so rounds repeat until all
    // are down. The limit of 32 ends the loop when components keep invalidating each other.
    for (int round = 0; round < 32; ++round) {
        auto all = collect();
        for (auto& c : all)
            c->validateProperties();
        // Collected again because the commits may have added or removed children.
        all = collect();
        // Children come before parents, since a parent measures from its children's preferred
        // sizes.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            (*it)->validateSize();
        // Parents come first here, since their update hands the children their actual sizes.
        for (auto& c : all)
            c->validateDisplayList();
        bool dirty = false;
        for (auto& c : collect())
            dirty = dirty || c->m_invalidProperties || c->m_invalidSize || c->m_invalidDisplayList;
        if (!dirty) break;
    }
    auto all = collect();
    // Children finish first, so a parent's creationComplete listener finds the components below it
    // initialized.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        (*it)->finishCreation();
}

void UIComponent::measure() {
    Rect box;
    for (const auto& child : children()) {
        if (!child->visible()) continue;
        if (auto c = std::dynamic_pointer_cast<UIComponent>(child)) {
            // A component counts with the size it asks for, not what it happens to draw.
            if (!c->includeInLayout()) continue;
            // Preferred sizes are free of the last layout, so a child stretched by its parent does
            // not inflate the next measure.
            box = box.united(
                {c->x(), c->y(), c->preferredWidth() * c->scaleX(), c->preferredHeight() * c->scaleY()});
            continue;
        }
        box = box.united(child->getBounds(this));
    }
    // Takes the right and bottom edges, not the box's own size, so space before the first child
    // counts: a child at x 10 and 50 wide measures 60.
    setMeasuredSize(box.isEmpty() ? 0 : box.right(), box.isEmpty() ? 0 : box.bottom());
}

void UIComponent::setStyle(const std::string& name, std::any value) {
    m_styles[name] = std::move(value);
    styleChangedInternal(name);
}

void UIComponent::clearStyle(const std::string& name) {
    // Clearing a style that was not set here announces nothing.
    if (m_styles.erase(name)) styleChangedInternal(name);
}

// The result points into the map of the component that holds the value, so it must not be kept
// after that style is cleared.
const std::any* UIComponent::getStyle(const std::string& name) const {
    auto it = m_styles.find(name);
    if (it != m_styles.end()) return &it->second;
    // The search climbs from style parent to style parent; the check against this stops a
    // component that names itself from recursing forever.
    if (auto p = styleParent(); p && p.get() != this) return p->getStyle(name);
    return nullptr;
}

void UIComponent::setStyleName(std::string name) {
    if (name == m_styleName) return;
    m_styleName = std::move(name);
    styleChangedInternal("");
}

void UIComponent::styleChangedInternal(const std::string& name) {
    // Keeps the component alive through the hooks below, up to the event.
    auto keep = weak_from_this().lock();
    styleChanged(name);
    notifyStyleChangeInChildren(name);
    DataEvent<std::string> e(STYLE_CHANGED, name);
    dispatchEvent(e);
}

void UIComponent::notifyStyleChangeInChildren(const std::string& name) {
    // A copy, because a styleChanged() hook may add or remove children during the loop.
    auto kids = children();
    for (auto& k : kids) {
        auto c = std::dynamic_pointer_cast<UIComponent>(k);
        // Only children that read this component's styles hear of it.
        if (!c || c->styleParent().get() != this) continue;
        if (c->m_styles.count(name)) continue; // its own value hides the change
        c->styleChanged(name);
        c->notifyStyleChangeInChildren(name);
    }
}

// The top of the tree has level 0, its children 1.
int UIComponent::nestLevel() const {
    int level = 0;
    for (auto p = parent(); p; p = p->parent())
        ++level;
    return level;
}

void UIComponent::addState(const std::string& name, const std::string& basedOn) {
    if (name.empty() || m_states.count(name)) {
        Log::warning("ui", "state \"" + name + "\" ignored: empty or defined twice");
        return;
    }
    m_states[name].basedOn = basedOn;
    m_stateOrder.push_back(name);
}

bool UIComponent::hasState(const std::string& name) const {
    return m_states.count(name) != 0;
}

void UIComponent::addStateOverride(const std::string& state, std::function<void()> apply,
                                   std::function<void()> revert) {
    auto it = m_states.find(state);
    if (it == m_states.end()) {
        Log::warning("ui", "override for unknown state \"" + state + "\" ignored");
        return;
    }
    it->second.overrides.emplace_back(std::move(apply), std::move(revert));
    // An override added to a state in force takes effect at once.
    auto chain = stateChain(m_currentState);
    // Only the new override is applied, as the earlier ones are already in force. A state counts
    // as in force when the current one is based on it, directly or through others.
    if (std::find(chain.begin(), chain.end(), state) != chain.end() && it->second.overrides.back().first)
        it->second.overrides.back().first();
}

std::vector<std::string> UIComponent::stateChain(const std::string& name) const {
    // Base first; a loop in "based on" is cut where it closes.
    std::vector<std::string> chain;
    // Walks from the derived state to its base, then reverses: c based on b based on a gives a, b,
    // c. An undefined base ends the chain there.
    for (std::string n = name; !n.empty();) {
        if (std::find(chain.begin(), chain.end(), n) != chain.end()) break;
        auto it = m_states.find(n);
        if (it == m_states.end()) break;
        chain.push_back(n);
        n = it->second.basedOn;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

void UIComponent::setCurrentState(const std::string& name) {
    if (name == m_currentState) return;
    if (!name.empty() && !m_states.count(name)) {
        Log::warning("ui", "unknown state \"" + name + "\"");
        return;
    }
    auto keep = weak_from_this().lock();
    // A base shared by both chains is not spared: its overrides are reverted and then applied
    // again.
    auto oldChain = stateChain(m_currentState);
    auto newChain = stateChain(name);
    // Leave the old states, most derived first, each override in reverse order.
    for (auto it = oldChain.rbegin(); it != oldChain.rend(); ++it) {
        auto& ov = m_states[*it].overrides;
        // Saved values unwind only in reverse. If a base state sets 1 to 2 and a derived one sets
        // 2 to 3, they saved 1 and 2; reverting the derived one first gives 2, then 1.
        for (auto o = ov.rbegin(); o != ov.rend(); ++o)
            if (o->second) o->second();
    }
    for (auto& s : newChain)
        for (auto& o : m_states[s].overrides)
            if (o.first) o.first();
    // While overrides run, currentState() still gives the old name; stateChanged() and the event's
    // listeners see the new one.
    std::string old = std::exchange(m_currentState, name);
    stateChanged(old, name);
    invalidateProperties();
    invalidateSize();
    invalidateDisplayList();
    DataEvent<std::string> e(CURRENT_STATE_CHANGE, name);
    dispatchEvent(e);
}

} // namespace platform
