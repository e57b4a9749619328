/*
 * Routes SDL input into the display tree and draws that tree, redrawing as little of the frame as
 * it can. The handleSdlEvent overloads reduce mouse and touch input to stage points for
 * pointerDown, pointerMove and pointerUp, which share the followed pointer, the pressed object and
 * the hover chain; keys go to the focused object or the stage. For drawing, noteRedraw() collects
 * changed objects between frames, regionsToRedraw() turns them into a few pixel rectangles, and
 * renderFrame() repaints those on a kept texture and copies it to the output. Content revisions
 * tell whether a frame needs drawing or preparing at all.
 */
#include "platform/display/Stage.h"

#include "platform/display/KeyboardEvent.h"
#include "platform/log/Log.h"
#include "platform/render/PreparingRenderer.h"
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Raised by renderFrame() around the drawing of the kept frame, and lowered by OffFrame for
// pictures drawn in the middle of it.
bool g_drawingFrame = false;
// More objects waiting than this, or more separate parts than that, and the whole frame is drawn.
constexpr std::size_t MAX_NOTED = 512;
constexpr std::size_t MAX_REGIONS = 8;
// Parts covering more than this share of the frame are drawn as one whole frame.
constexpr float MAX_PARTIAL_SHARE = 0.6f;

// Grows a rectangle outwards to whole pixels: x 10.4 with width 20.2 ends at 30.6, so it becomes x
// 10 with width 21.
Rect wholePixels(const Rect& r) {
    const float l = std::floor(r.x), t = std::floor(r.y);
    return {l, t, std::ceil(r.right()) - l, std::ceil(r.bottom()) - t};
}
// Shared edges count, so spans 0..10 and 10..20 touch and get merged.
bool touches(const Rect& a, const Rect& b) {
    return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}
} // namespace

bool Stage::drawingFrame() {
    return g_drawingFrame;
}
// Remembers the earlier value rather than assuming true, so nested uses, and uses outside a frame,
// restore what they found.
Stage::OffFrame::OffFrame() : was(g_drawingFrame) {
    g_drawingFrame = false;
}
Stage::OffFrame::~OffFrame() {
    g_drawingFrame = was;
}

std::shared_ptr<Stage> Stage::create(int width, int height) {
    // The constructor is private, which rules out std::make_shared here.
    auto stage = std::shared_ptr<Stage>(new Stage(width, height));
    stage->m_onStage = true;
    return stage;
}

// m_self is a small shared cell holding the raw stage pointer. Layout connections watch it weakly,
// and the destructor nulls it, so a connection that outlives the stage finds nothing to erase
// from.
Stage::Stage(int width, int height)
    : m_stageWidth(width), m_stageHeight(height), m_self(std::make_shared<Stage*>(this)) {
    setName("stage");
}

Stage::~Stage() {
    *m_self = nullptr;
}

bool Stage::handleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return handleSdlEvent(event, {float(event.button.x), float(event.button.y)});
    case SDL_MOUSEMOTION:
        return handleSdlEvent(event, {float(event.motion.x), float(event.motion.y)});
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        // Touch positions come as shares of the surface: 0.5, 0.25 on a 1024 x 600 stage becomes
        // 512, 150.
        return handleSdlEvent(
            event, {event.tfinger.x * float(m_stageWidth), event.tfinger.y * float(m_stageHeight)});
    // Keys, text and a device reset report true as well, although they carry no position.
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        dispatchKey(event);
        return true;
    case SDL_RENDER_DEVICE_RESET:
        if (m_renderer) m_renderer->texturesLost();
        return true;
    default:
        return false;
    }
}

void Stage::dispatchKey(const SDL_Event& event) {
    // Locked for the whole call, so the focused object survives its own listeners even if they
    // drop it from the tree.
    auto focused = m_focus.lock();
    // A focus that left the display takes nothing.
    if (focused && !focused->isOnStage()) {
        m_focus.reset();
        focused.reset();
    }
    std::shared_ptr<DisplayObject> target =
        focused ? focused : std::static_pointer_cast<DisplayObject>(shared_from_this());
    if (event.type == SDL_TEXTINPUT) {
        if (!focused) return;
        TextEvent e(event.text.text);
        target->dispatchEvent(e);
        return;
    }
    KeyboardEvent e(event.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP,
                    int(event.key.keysym.sym));
    target->dispatchEvent(e);
}

bool Stage::handleSdlEvent(const SDL_Event& event, SDL_Renderer* logicalRenderer) {
    const bool touch =
        event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP || event.type == SDL_FINGERMOTION;
    SDL_Window* window = logicalRenderer ? SDL_RenderGetWindow(logicalRenderer) : nullptr;
    // Only touches need mapping through the window; mouse events already carry positions in the
    // renderer's logical space, so they take the plain path.
    if (!touch || !window) return handleSdlEvent(event);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(logicalRenderer, int(event.tfinger.x * float(ww)),
                              int(event.tfinger.y * float(wh)), &lx, &ly);
    return handleSdlEvent(event, {lx, ly});
}

bool Stage::handleSdlEvent(const SDL_Event& event, Point p) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can report one touch both as a finger and as a mouse event. Dropping the synthesised
        // one, here and in the finger cases below, keeps a tap from arriving twice. Real mouse
        // input uses pointer id -1.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
        pointerDown(p, -1, false);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
        pointerUp(p, -1, false);
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        pointerMove(p, -1, false);
        return true;
    case SDL_FINGERDOWN:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        pointerDown(p, int(event.tfinger.fingerId), true);
        return true;
    case SDL_FINGERUP:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        pointerUp(p, int(event.tfinger.fingerId), true);
        return true;
    case SDL_FINGERMOTION:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        pointerMove(p, int(event.tfinger.fingerId), true);
        return true;
    default:
        return false;
    }
}

std::shared_ptr<DisplayObject> Stage::objectUnderPoint(Point stagePoint) {
    // The stage has no transform of its own, so stage points are its parent-space points.
    if (auto hit = DisplayObjectContainer::hitTarget(stagePoint)) return hit;
    return std::static_pointer_cast<DisplayObject>(shared_from_this());
}

void Stage::dispatchPointer(const char* type, const std::shared_ptr<DisplayObject>& target, Point stagePoint,
                            bool bubbles, bool fromTouch) {
    if (!target) return;
    // buttonDown reflects whether a pointer is being followed at this moment, so callers must set
    // or reset m_pointerId before dispatching.
    MouseEvent e(type, stagePoint, target->globalToLocal(stagePoint), bubbles, m_pointerId.has_value(),
                 fromTouch);
    target->dispatchEvent(e);
}

void Stage::pointerDown(Point p, int pointerId, bool fromTouch) {
    if (m_pointerId) return; // a second finger is not followed
    // Listeners may release the last outside reference to the stage; this one keeps it alive until
    // the method returns.
    auto keep = shared_from_this();
    m_pointerId = pointerId;
    auto target = objectUnderPoint(p);
    // Hover is brought up to date first, so an object gets its "rollOver" before its "mouseDown".
    // This matters for fingers, which have no hover before they land.
    updateHover(target, p, fromTouch);
    m_pressTarget = target;
    dispatchPointer(MouseEvent::MOUSE_DOWN, target, p, true, fromTouch);
}

void Stage::pointerMove(Point p, int pointerId, bool fromTouch) {
    // While a pointer is followed, others are ignored; with none down, the mouse still gets
    // through and hovers.
    if (m_pointerId && *m_pointerId != pointerId) return;
    // A finger that is not down does not hover.
    if (fromTouch && !m_pointerId) return;
    auto keep = shared_from_this();
    auto target = objectUnderPoint(p);
    updateHover(target, p, fromTouch);
    dispatchPointer(MouseEvent::MOUSE_MOVE, target, p, true, fromTouch);
}

void Stage::pointerUp(Point p, int pointerId, bool fromTouch) {
    if (!m_pointerId || *m_pointerId != pointerId) return;
    auto keep = shared_from_this();
    auto target = objectUnderPoint(p);
    // The press is taken into a local and the members are cleared before any event goes out.
    // Listeners therefore see buttonDown as false and may begin a new press without it being wiped
    // afterwards. An object destroyed since the press locks to null and gets neither "click" nor
    // "releaseOutside".
    auto pressed = m_pressTarget.lock();
    m_pressTarget.reset();
    m_pointerId.reset();
    updateHover(target, p, fromTouch);
    dispatchPointer(MouseEvent::MOUSE_UP, target, p, true, fromTouch);
    if (pressed && pressed == target) {
        // Still a click only if the object was not taken off the stage by the release.
        if (target->isOnStage()) dispatchPointer(MouseEvent::CLICK, target, p, true, fromTouch);
    } else if (pressed) {
        dispatchPointer(MouseEvent::RELEASE_OUTSIDE, pressed, p, false, fromTouch);
    }
    // A lifted finger leaves whatever it was over.
    if (fromTouch) updateHover(nullptr, p, fromTouch);
}

// Compares the old and new ancestor chains and notifies only the difference. Moving from button A
// to button B in one panel sends "rollOut" to A and "rollOver" to B, while the panel and the stage
// hear nothing. A null target gives an empty chain, so everything hovered is left.
void Stage::updateHover(const std::shared_ptr<DisplayObject>& target, Point p, bool fromTouch) {
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (std::shared_ptr<DisplayObject> o = target; o; o = o->parent())
        chain.push_back(o);
    std::vector<std::shared_ptr<DisplayObject>> old;
    for (auto& w : m_hoverChain)
        if (auto o = w.lock()) old.push_back(o);
    // The new chain is stored before any event is sent, so a listener that causes another hover
    // update compares against the current state.
    m_hoverChain.clear();
    for (auto& o : chain)
        m_hoverChain.push_back(o);
    auto has = [](const std::vector<std::shared_ptr<DisplayObject>>& v,
                  const std::shared_ptr<DisplayObject>& o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    // Left objects, innermost first; then entered ones, outermost first.
    for (auto& o : old)
        if (!has(chain, o)) dispatchPointer(MouseEvent::ROLL_OUT, o, p, false, fromTouch);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!has(old, *it)) dispatchPointer(MouseEvent::ROLL_OVER, *it, p, false, fromTouch);
}

Connection Stage::onLayout(std::function<void()> pass) {
    auto entry = std::make_shared<LayoutPass>();
    entry->id = m_nextPassId++;
    entry->fn = std::move(pass);
    m_layoutPasses.push_back(entry);
    std::weak_ptr<Stage*> self = m_self;
    std::weak_ptr<LayoutPass> weakEntry = entry;
    return Connection([self, weakEntry] {
        auto e = weakEntry.lock();
        if (!e) return;
        // layout() walks a copy of the list, so erasing the entry is not enough to stop a pass
        // later in the same run; the flag is what it checks.
        e->removed = true;
        if (auto s = self.lock(); s && *s) {
            auto& list = (*s)->m_layoutPasses;
            list.erase(std::remove(list.begin(), list.end(), e), list.end());
        }
    });
}

void Stage::layout() {
    // The copy lets passes add or remove passes while running. One added during the run waits for
    // the next layout().
    auto passes = m_layoutPasses;
    for (auto& p : passes) {
        if (p->removed) continue;
        try {
            p->fn();
        } catch (const std::exception& ex) {
            Log::error("display", std::string("layout pass failed: ") + ex.what());
        }
    }
}

void Stage::setBackgroundColor(Color c) {
    if (c == m_background) return;
    m_background = c;
    invalidateContent();
}

void Stage::render(Renderer& renderer) {
    // Taken before drawing: a change made while drawing is drawn on the next turn.
    const std::uint64_t revision = contentRevision();
    renderer.clear(m_background);
    drawTree(renderer);
    m_renderedRevision = revision;
}

void Stage::drawTree(Renderer& renderer) {
    // The stage is the root: its own placement is ignored.
    Matrix identity;
    // The container's own content goes first, so the children are painted over it.
    DisplayObjectContainer::draw(renderer, identity, 1.f);
    drawChildren(renderer, identity, 1.f);
}

// Records the old place at once, as a box; the new place is worked out later from the object
// itself, when its final position is known. Once a whole redraw is due, the lists stay empty and
// further notes cost nothing. With 512 objects noted, the next one switches to a whole redraw.
void Stage::noteRedraw(DisplayObject& object) {
    if (m_redrawAll) return;
    if (&object == this || m_redrawn.size() >= MAX_NOTED) {
        forgetRedraws();
        m_redrawAll = true;
        return;
    }
    // An empty box means there is no earlier place to repaint.
    if (!object.m_paintedBox.isEmpty()) m_dirty.push_back(object.m_paintedBox);
    m_redrawn.push_back(object.weak_from_this());
}

void Stage::forgetRedraws() {
    m_dirty.clear();
    m_redrawn.clear();
}

void Stage::invalidateFrame() {
    m_frame.reset();
    forgetRedraws();
    m_redrawAll = true;
}

// Returns whole-pixel rectangles that do not touch each other, or the full output when they would
// cover too much. The result is empty when the changes fall outside the output. Calling it uses up
// the noted changes.
std::vector<Rect> Stage::regionsToRedraw(Rect output) {
    std::vector<Rect> parts = std::move(m_dirty);
    // Where the changed objects land now (the stage's own placement is ignored, as when drawing).
    for (const auto& weak : m_redrawn) {
        auto object = weak.lock();
        // An object gone from the stage adds no new place; its old box in m_dirty is enough to
        // erase it.
        if (!object || !object->isOnStage()) continue;
        Matrix m = object->localMatrix();
        // Ancestor matrices are multiplied on the left, from the parent outwards, giving the
        // object's placement in stage space.
        for (auto p = object->parent(); p && p.get() != this; p = p->parent())
            m = p->localMatrix() * m;
        parts.push_back(object->reachOf(m));
    }
    forgetRedraws();
    std::vector<Rect> regions;
    for (Rect r : parts) {
        r = wholePixels(r.intersected(output));
        if (r.isEmpty()) continue;
        // Overlapping or touching parts become one; a grown part may now reach others.
        for (std::size_t i = 0; i < regions.size();) {
            if (touches(regions[i], r)) {
                r = r.united(regions[i]);
                regions.erase(regions.begin() + std::ptrdiff_t(i));
                // Starts over because the united rectangle is larger. With 0..10 and 30..40
                // stored, a new 8..32 first becomes 0..32 and then, reaching the second, 0..40.
                i = 0;
            } else {
                ++i;
            }
        }
        regions.push_back(r);
    }
    // Each region costs a walk of the whole tree, so nine or more are replaced by their bounding
    // rectangle.
    if (regions.size() > MAX_REGIONS) {
        Rect all = regions.front();
        for (const Rect& r : regions)
            all = all.united(r);
        regions = {all};
    }
    // The regions no longer overlap, so the plain sum counts no pixel twice. On 1024 x 600 the
    // limit is 368640 pixels: a 1024 x 400 region, at 409600, means a whole frame.
    float area = 0;
    for (const Rect& r : regions)
        area += r.width * r.height;
    if (area > MAX_PARTIAL_SHARE * output.width * output.height) return {output};
    return regions;
}

void Stage::renderFrame(Renderer& renderer) {
    const int w = renderer.outputWidth(), h = renderer.outputHeight();
    const bool keep =
        m_background.a == 255 && w == m_stageWidth && h == m_stageHeight && renderer.outputIsPixelExact();
    if (keep && (!m_frame || m_frame->width() != w || m_frame->height() != h)) {
        // A new target holds no earlier picture to build on, hence the whole redraw. It may also
        // come back null, which leads to the direct drawing below.
        m_frame = renderer.createOpaqueRenderTarget(w, h);
        m_redrawAll = true;
    }
    if (!keep || !m_frame) {
        // Drawn straight onto the output: a frame kept from before would miss these changes.
        invalidateFrame();
        m_lastRedrawn = {Rect{0, 0, float(w), float(h)}};
        render(renderer);
        return;
    }
    // Read before drawing, as in render(), so that a change made meanwhile still counts as new.
    const std::uint64_t revision = contentRevision();
    const Rect output{0, 0, float(w), float(h)};
    if (m_redrawAll) {
        forgetRedraws();
        m_lastRedrawn = {output};
    } else {
        m_lastRedrawn = regionsToRedraw(output);
    }
    const bool whole = m_redrawAll || (m_lastRedrawn.size() == 1 && m_lastRedrawn.front() == output);
    // Lowered before drawing starts, so a change noted while drawing is kept for the next frame.
    m_redrawAll = false;
    // Where each object lands is noted while the kept frame is drawn, for its next change.
    const bool was = g_drawingFrame;
    g_drawingFrame = true;
    renderer.pushRenderTarget(m_frame);
    if (whole) {
        renderer.clear(m_background);
        drawTree(renderer);
    } else {
        for (const Rect& r : m_lastRedrawn) {
            // The whole tree is walked for each region, and the clip keeps the pixels outside it
            // as they were. The background is laid down first; without it, objects that moved away
            // would remain and translucent ones would build up over their earlier selves.
            renderer.pushClip(r);
            renderer.fillRect(r, Matrix{}, m_background, 1.f);
            drawTree(renderer);
            renderer.popClip();
        }
    }
    // The kept frame must stop being the target before it is copied onto the output.
    renderer.popRenderTarget();
    g_drawingFrame = was;
    renderer.replaceWith(*m_frame);
    m_renderedRevision = revision;
}

void Stage::prepareFrame(Renderer& renderer) {
    const std::uint64_t revision = contentRevision();
    if (revision == m_preparedRevision || revision == m_renderedRevision) return;
    // Only the prepared revision moves on; m_renderedRevision stays, so changedSinceRender() still
    // asks for the real drawing.
    m_preparedRevision = revision;
    PreparingRenderer preparing(renderer);
    drawTree(preparing);
}

void Stage::endTurn() {
    releaseRemovedObjects();
}

std::shared_ptr<Texture> Stage::drawToTexture(DisplayObject& source, int width, int height,
                                              const Matrix& matrix) {
    if (!m_renderer) {
        Log::warning("display", "no renderer to draw a picture with");
        return nullptr;
    }
    return drawToTexture(*m_renderer, source, width, height, matrix);
}

std::shared_ptr<Texture> Stage::drawToTexture(Renderer& renderer, DisplayObject& source, int width,
                                              int height, const Matrix& matrix) {
    if (width <= 0 || height <= 0) {
        Log::warning("display", "cannot draw into an empty picture");
        return nullptr;
    }
    // Drawn into CPU pixels, so that the picture can be drawn anywhere later, into filters too.
    SDL_Surface* pixels = renderer.drawToPixels(width, height, [&](Renderer& r) {
        // Without this, a picture made during a frame would have its positions noted as places on
        // the stage, and the next partial redraw would repaint the wrong parts.
        const OffFrame offFrame;
        // The source's own placement is replaced by `matrix`; its alpha and visibility still count.
        if (!source.visible() || source.alpha() <= 0) return;
        if (source.needsComposite(matrix))
            source.renderComposite(r, matrix, source.alpha());
        else
            source.drawSubtree(r, matrix, source.alpha());
    });
    // A failed drawing yields null, so callers must check the result even when the size was valid.
    return pixels ? Texture::fromSurface(pixels) : nullptr;
}

} // namespace platform
