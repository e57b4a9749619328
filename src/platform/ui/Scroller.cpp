/*
 * Turns mouse events into a scroll position and shows it by shifting the viewport the opposite way
 * under a rectangular mask. A press hooks the stage, a move past the threshold makes it a drag,
 * and the release either ends the interaction or starts a throw whose end handler does. Drag and
 * throw both move the content through setScrollPosition, which clamps. m_tracking lasts from press
 * to release, while m_interacting can outlive it and span several presses, when one of them
 * catches a running throw.
 */
#include "platform/ui/Scroller.h"

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/effects/Easing.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr TimeMs VELOCITY_WINDOW_MS = 100;
constexpr double MIN_THROW_SPEED = 0.05; // pixels per ms
} // namespace

Scroller::Scroller(ScrollDirection direction) : m_direction(direction) {
    m_listeners += addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) { onPress(e); });
    // A press that became a drag is no tap for the content.
    auto swallow = [this](Event& e) {
        if (!m_swallowClick) return;
        m_swallowClick = false;
        e.stopImmediatePropagation();
    };
    ListenerOptions capture;
    capture.useCapture = true;
    // The capturing listener stops the click before it reaches a child; the plain one covers a
    // click on the scroller itself. Whichever runs first clears the flag, so one drag costs one
    // click.
    m_listeners += addEventListener(MouseEvent::CLICK, swallow, capture);
    m_listeners += addEventListener(MouseEvent::CLICK, swallow);
    m_listeners += addEventListener(REMOVED_FROM_STAGE, [this](Event& e) {
        if (e.target() != this) return;
        m_stageListeners.clear();
        m_tracking = m_dragging = false;
        if (m_throw) m_throw->stop();
    });
}

Scroller::~Scroller() = default;

void Scroller::setViewport(std::shared_ptr<Group> viewport) {
    if (viewport == m_viewport) return;
    if (m_viewport) removeChild(m_viewport);
    m_viewport = std::move(viewport);
    if (m_viewport) addChildAt(m_viewport, 0);
    // Only the number is reset here; the display pass requested below moves the new viewport to
    // it.
    m_position = 0;
    invalidateSize();
    invalidateDisplayList();
}

// Measured in the scroller's own pixels, hence the scale: a content width of 500 against a
// preferred 400, at scale 2, gives 1000.
float Scroller::contentLength() const {
    if (!m_viewport) return 0;
    if (m_direction == ScrollDirection::Horizontal)
        return std::max(m_viewport->contentWidth(), m_viewport->preferredWidth()) * m_viewport->scaleX();
    return std::max(m_viewport->contentHeight(), m_viewport->preferredHeight()) * m_viewport->scaleY();
}

float Scroller::maxScrollPosition() const {
    return std::max(0.0f, contentLength() - visibleLength());
}

void Scroller::setScrollPosition(float position) {
    position = std::clamp(position, 0.0f, maxScrollPosition());
    if (position == m_position) return;
    m_position = position;
    placeViewport();
}

void Scroller::placeViewport() {
    if (!m_viewport) return;
    if (m_direction == ScrollDirection::Horizontal)
        m_viewport->setPosition(-m_position, 0);
    else
        m_viewport->setPosition(0, -m_position);
}

// Asks for the whole content, so there is something to scroll only when the parent grants less.
void Scroller::measure() {
    if (!m_viewport) {
        setMeasuredSize(0, 0);
        return;
    }
    setMeasuredSize(m_viewport->preferredWidth() * m_viewport->scaleX(),
                    m_viewport->preferredHeight() * m_viewport->scaleY());
}

void Scroller::updateDisplayList(float width, float height) {
    setMask(Mask::rectangle(0, 0, width, height));
    // A clear fill, so that a press between the content's children still starts a drag.
    graphics().clear();
    graphics().fillRect(0, 0, width, height, 0x000000, 0);
    if (m_viewport) {
        // The viewport is sized in its own units: a width of 400 at scale 2 becomes 200. The lower
        // bound keeps a zero scale from dividing by zero.
        m_viewport->setActualSize(width / std::max(0.0001f, m_viewport->scaleX()),
                                  height / std::max(0.0001f, m_viewport->scaleY()));
        // Laid out first, so that its content size is the present one.
        m_viewport->validateNow();
        // The content may have shrunk under the position.
        m_position = std::clamp(m_position, 0.0f, maxScrollPosition());
        // Called directly because setScrollPosition returns early when the position is unchanged,
        // as after a viewport swap.
        placeViewport();
    }
}

float Scroller::localAlong(const Event& e) const {
    auto* m = dynamic_cast<const MouseEvent*>(&e);
    if (!m) return 0;
    const Point local = globalToLocal({m->stageX, m->stageY});
    return m_direction == ScrollDirection::Horizontal ? local.x : local.y;
}

void Scroller::onPress(Event& e) {
    auto st = stage();
    if (!st || !enabled()) return;
    // A press during a throw catches the content where it is.
    if (m_throw && m_throw->isPlaying()) {
        // Emptying m_throw before the stop means an end event sent by stop() no longer matches it,
        // so the interaction carries on into this press.
        auto t = std::move(m_throw);
        t->stop();
    }
    m_tracking = true;
    m_dragging = false;
    m_swallowClick = false;
    m_pressAt = localAlong(e);
    m_pressPosition = m_position;
    m_samples.clear();
    m_samples.push_back({Clock::current().now(), m_pressAt});
    m_stageListeners.clear();
    // Listening on the stage keeps the drag going when the pointer leaves the scroller.
    m_stageListeners += st->addEventListener(MouseEvent::MOUSE_MOVE, [this](Event& ev) { onMove(ev); });
    m_stageListeners += st->addEventListener(MouseEvent::MOUSE_UP, [this](Event& ev) { onRelease(ev); });
}

void Scroller::onMove(Event& e) {
    if (!m_tracking) return;
    float at = localAlong(e);
    float delta = at - m_pressAt;
    if (!m_dragging && std::fabs(delta) > DRAG_THRESHOLD) {
        m_dragging = true;
        // Still set if this press caught a throw; no second start is sent then.
        if (!m_interacting) {
            m_interacting = true;
            Event start(TOUCH_INTERACTION_START);
            dispatchEvent(start);
        }
    }
    if (!m_dragging) return;
    // Reckoned from the press, not the last move: pressed at 300 with position 100, a pointer at
    // 260 gives 140.
    setScrollPosition(m_pressPosition - delta);
    TimeMs now = Clock::current().now();
    m_samples.push_back({now, at});
    std::erase_if(m_samples, [now](const Sample& s) { return now - s.t > VELOCITY_WINDOW_MS; });
}

void Scroller::onRelease(Event& e) {
    if (!m_tracking) return;
    m_tracking = false;
    m_stageListeners.clear();
    if (!m_dragging) {
        // A tap: if a throw was caught by this press, the interaction ends here.
        if (m_interacting) endInteraction();
        return;
    }
    m_dragging = false;
    m_swallowClick = true;
    onMove(e);
    TimeMs now = Clock::current().now();
    double speed = 0; // content pixels per ms, in the direction of the scroll position
    // A finger that rested for 100 ms before lifting throws nothing.
    if (m_samples.size() >= 2 && now - m_samples.back().t < VELOCITY_WINDOW_MS) {
        const auto& a = m_samples.front();
        const auto& b = m_samples.back();
        if (b.t > a.t) speed = -(b.at - a.at) / double(b.t - a.t);
    }
    float target = m_position;
    TimeMs duration = 0;
    if (std::fabs(speed) >= MIN_THROW_SPEED) {
        // A speed of 1.5 lasts about 500 ms and covers about 375 pixels; from a speed of 6 the cap
        // applies.
        duration = std::min<TimeMs>(MAX_THROW_MS, TimeMs(std::fabs(speed) / THROW_DECELERATION));
        // Under a quadratic ease-out the start speed is 2 * distance / duration.
        double distance = speed * double(duration) / 2.0;
        target = std::clamp(float(m_position + distance), 0.0f, maxScrollPosition());
    }
    // Also the way out when the content already sits at the limit it was thrown towards.
    if (duration <= 0 || target == m_position) {
        endInteraction();
        return;
    }
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    m_throw = std::make_shared<Animate>([this](double v) { setScrollPosition(float(v)); }, double(m_position),
                                        double(target));
    m_throw->setOwner(weak.lock());
    m_throw->setDuration(duration);
    m_throw->setEaser(Easing::power(EaseMode::Out, 2));
    m_throwEnd = m_throw->addEventListener(EffectEvent::EFFECT_END, [this, t = m_throw.get()](Event&) {
        // Only the throw still in charge ends the interaction (a caught one is replaced by a press).
        if (m_throw.get() == t && !m_tracking) endInteraction();
    });
    m_throw->play();
}

void Scroller::endInteraction() {
    if (!m_interacting) return;
    // Cleared before the dispatch, so listeners already see the interaction as over.
    m_interacting = false;
    Event end(TOUCH_INTERACTION_END);
    dispatchEvent(end);
}

} // namespace platform
