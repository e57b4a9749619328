#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/render/FilterProcessor.h"
#include "platform/render/FilteredPictures.h"
#include "platform/render/Hash.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/timing/Clock.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
std::vector<std::shared_ptr<DisplayObject>>& removedObjects() {
    static std::vector<std::shared_ptr<DisplayObject>> objects;
    return objects;
}
// The clock on which a release is already queued (a test may install another clock meanwhile).
std::weak_ptr<Clock>& releaseQueuedOn() {
    static std::weak_ptr<Clock> clock;
    return clock;
}
constexpr int MAX_COMPOSITE_SIDE = 4096;
// Output pixels added around a drawn box before it is left out: rounding to whole pixels and smoothed
// edges never reach further.
constexpr float CULL_SLACK = 2;
} // namespace

struct DisplayObject::CompositeCache {
    std::shared_ptr<Texture> texture;
    std::uint64_t revision = 0;
    float scale = 0;
    FilterList filters;
    std::optional<Mask> mask;
    Rect area; // the covered part of the object's space
    // The masked picture kept by the renderer instead (the mask's box at that scale).
    struct Layer {
        std::unique_ptr<Renderer::MaskedLayer> layer;
        std::uint64_t revision = 0;
        float scale = 0;
        Mask mask;
    } kept;
};

// Defined here, where CompositeCache is complete, because the unique_ptr member cannot delete a
// type that is only declared.
DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setX(float x) {
    if (m_x == x) return;
    m_x = x;
    invalidatePlacement();
}
void DisplayObject::setY(float y) {
    if (m_y == y) return;
    m_y = y;
    invalidatePlacement();
}
void DisplayObject::setPosition(float x, float y) {
    if (m_x == x && m_y == y) return;
    m_x = x;
    m_y = y;
    invalidatePlacement();
}
void DisplayObject::setScaleX(float s) {
    setScale(s, m_scaleY);
}
void DisplayObject::setScaleY(float s) {
    setScale(m_scaleX, s);
}
void DisplayObject::setScale(float sx, float sy) {
    if (m_scaleX == sx && m_scaleY == sy) return;
    m_scaleX = sx;
    m_scaleY = sy;
    invalidatePlacement();
}
void DisplayObject::setRotation(float degrees) {
    if (m_rotation == degrees) return;
    m_rotation = degrees;
    invalidatePlacement();
}
void DisplayObject::setAlpha(float alpha) {
    // Clamped before the comparison, so setting 2 on an object already at 1 counts as no change.
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (m_alpha == alpha) return;
    m_alpha = alpha;
    invalidatePlacement();
}
void DisplayObject::setVisible(bool visible) {
    if (m_visible == visible) return;
    m_visible = visible;
    invalidatePlacement();
}

float DisplayObject::width() const {
    return m_explicitWidth ? *m_explicitWidth : measuredWidth();
}
float DisplayObject::height() const {
    return m_explicitHeight ? *m_explicitHeight : measuredHeight();
}
void DisplayObject::setWidth(float width) {
    // An unset size differs from every number, so setting the width that is measured now still
    // pins it.
    if (m_explicitWidth == width) return;
    m_explicitWidth = width;
    invalidateContent();
}
void DisplayObject::setHeight(float height) {
    if (m_explicitHeight == height) return;
    m_explicitHeight = height;
    invalidateContent();
}
void DisplayObject::clearExplicitSize() {
    if (!m_explicitWidth && !m_explicitHeight) return;
    m_explicitWidth.reset();
    m_explicitHeight.reset();
    invalidateContent();
}
// A class whose contentBounds() uses width() must override this, as Bitmap does; otherwise
// width(), measuredWidth(), localBounds() and contentBounds() call each other without end.
float DisplayObject::measuredWidth() const {
    return localBounds().width;
}
float DisplayObject::measuredHeight() const {
    return localBounds().height;
}

// Needs m_parentLink set, which parent() checks first. While no shared pointer holds the container
// the result is null and nothing is stored, so the next call tries again.
std::shared_ptr<DisplayObjectContainer> DisplayObject::sharedParent() const {
    auto parent = std::static_pointer_cast<DisplayObjectContainer>(m_parentLink->weak_from_this().lock());
    if (parent) m_parent = parent;
    return parent;
}

std::shared_ptr<Stage> DisplayObject::stage() const {
    if (!m_onStage) return nullptr;
    const DisplayObject* node = this;
    // Holds the parent that node points to, so the raw pointer stays valid while climbing.
    std::shared_ptr<DisplayObjectContainer> up;
    while ((up = node->parent()))
        node = up.get();
    auto top = const_cast<DisplayObject*>(node)->weak_from_this().lock();
    return std::dynamic_pointer_cast<Stage>(top);
}

std::shared_ptr<DisplayObject> DisplayObject::root() {
    std::shared_ptr<DisplayObject> node = weak_from_this().lock();
    if (!node) return nullptr;
    while (auto up = node->parent())
        node = up;
    return node;
}

// A point is scaled first, then rotated, then moved: with x 10, scale 2 and no rotation, local x 3
// lands at 10 + 2 * 3 = 16.
Matrix DisplayObject::localMatrix() const {
    Matrix m = Matrix::translation(m_x, m_y);
    if (m_rotation != 0) m = m * Matrix::rotationDegrees(m_rotation);
    if (m_scaleX != 1 || m_scaleY != 1) m = m * Matrix::scaling(m_scaleX, m_scaleY);
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (auto p = parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

Point DisplayObject::localToGlobal(Point local) const {
    return concatenatedMatrix().apply(local);
}
Point DisplayObject::globalToLocal(Point global) const {
    return concatenatedMatrix().inverted().apply(global);
}

Rect DisplayObject::localBounds() const {
    return contentBounds();
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix toTarget = concatenatedMatrix();
    // The object's own space needs no trip through the root, so this also works when its matrix
    // has no inverse.
    if (targetSpace == this)
        toTarget = Matrix{};
    else if (targetSpace)
        toTarget = targetSpace->concatenatedMatrix().inverted() * toTarget;
    Rect local = localBounds();
    Rect mapped = toTarget.mapRect(local);
    if (local.width == 0 && local.height == 0) mapped.width = mapped.height = 0;
    return mapped;
}

const DisplayObject::DrawnArea& DisplayObject::drawnArea() const {
    if (m_drawnRevision == m_contentRevision) return m_drawnArea;
    DrawnArea area{drawingBounds(), 0};
    uniteChildAreas(area);
    if (!m_filters.empty()) {
        // A filter works on the whole subtree's picture, glows of children included.
        const FilterPadding pad = FilterProcessor::padding(m_filters);
        area.margin += float(std::max({pad.left, pad.top, pad.right, pad.bottom}));
    }
    if (m_mask) {
        // Nothing shows outside the mask, filters included; inside it, only the drawn box can.
        area.box = area.margin > 0 ? m_mask->rect : area.box.intersected(m_mask->rect);
        area.margin = 0;
    }
    m_drawnArea = area;
    m_drawnRevision = m_contentRevision;
    return m_drawnArea;
}

Rect DisplayObject::reachOf(const Matrix& matrix) const {
    const DrawnArea& area = drawnArea();
    if (area.box.isEmpty()) return {};
    const Rect out = matrix.mapRect(area.box);
    const float pad = area.margin + CULL_SLACK;
    return {out.x - pad, out.y - pad, out.width + 2 * pad, out.height + 2 * pad};
}

bool DisplayObject::drawsInto(const Rect& clip, const Matrix& matrix) const {
    const Rect reach = reachOf(matrix);
    return !reach.isEmpty() && !reach.intersected(clip).isEmpty();
}

void DisplayObject::setFilters(FilterList filters) {
    if (filters == m_filters) return;
    m_filters = std::move(filters);
    invalidateContent();
}

void DisplayObject::setMask(std::optional<Mask> mask) {
    if (mask == m_mask) return;
    m_mask = std::move(mask);
    invalidateContent();
}

void DisplayObject::invalidateContent() {
    ++m_contentRevision;
    for (auto p = parent(); p; p = p->parent())
        ++p->m_contentRevision;
    markRedraw();
}

void DisplayObject::invalidatePlacement() {
    auto p = parent();
    if (!p) return;
    for (; p; p = p->parent())
        ++p->m_contentRevision;
    markRedraw();
}

void DisplayObject::markRedraw() {
    if (!m_onStage) return;
    // Inside a filtered or masked subtree the children are drawn into that subtree's picture, not
    // where they stand on the output: the outermost such ancestor is what is drawn again.
    DisplayObject* changed = this;
    DisplayObject* top = this;
    for (auto p = parent(); p; p = p->parent()) {
        if (!p->m_filters.empty() || p->m_mask) changed = p.get();
        top = p.get();
    }
    if (auto* stage = dynamic_cast<Stage*>(top)) stage->noteRedraw(*changed);
}

bool DisplayObject::dispatchEvent(Event& event) {
    event.resetPropagation();
    // The path is fixed now; holding it keeps every object on it alive through the listeners.
    auto keepSelf = weak_from_this().lock();
    std::vector<std::shared_ptr<DisplayObjectContainer>> path;
    for (auto p = parent(); p; p = p->parent())
        path.push_back(p);

    event.setTarget(this);
    bool stopped = false;
    event.setEventPhase(EventPhase::Capturing);
    // The path starts at the parent, so capturing counts down: with two ancestors, index 1 (the
    // root) comes first, then index 0.
    for (std::size_t i = path.size(); i-- > 0 && !stopped;) {
        path[i]->invokeListeners(event, true);
        stopped = event.propagationStopped();
    }
    if (!stopped) {
        event.setEventPhase(EventPhase::AtTarget);
        invokeListeners(event, false);
        stopped = event.propagationStopped();
    }
    if (!stopped && event.bubbles()) {
        event.setEventPhase(EventPhase::Bubbling);
        for (std::size_t i = 0; i < path.size() && !stopped; ++i) {
            path[i]->invokeListeners(event, false);
            stopped = event.propagationStopped();
        }
    }
    event.setCurrentTarget(nullptr);
    // False only when a listener prevented the default; stopping propagation does not change the
    // result.
    return !event.isDefaultPrevented();
}

void DisplayObject::draw(Renderer&, const Matrix&, float) {}

void DisplayObject::drawSubtree(Renderer& renderer, const Matrix& m, float alpha) {
    draw(renderer, m, alpha);
    drawChildren(renderer, m, alpha);
}

// An upright rectangular mask can be a plain clip. Filters, ellipses and rectangles turned off the
// axes need the subtree as pixels.
bool DisplayObject::needsComposite(const Matrix& m) const {
    if (!m_filters.empty()) return true;
    return m_mask && (m_mask->shape == Mask::Shape::Ellipse || !m.isAxisAligned());
}

void DisplayObject::render(Renderer& renderer, const Matrix& parentMatrix, float parentAlpha) {
    if (!m_visible && !(m_preparedWhileHidden && renderer.preparesOnly())) return;
    const float a = parentAlpha * m_alpha;
    if (a <= 0) return;
    const Matrix m = parentMatrix * localMatrix();
    const Rect reach = reachOf(m);
    if (reach.isEmpty() || reach.intersected(renderer.clipBounds()).isEmpty()) return;
    if (Stage::drawingFrame()) m_paintedBox = reach;
    if (needsComposite(m)) {
        // Made when drawn: a screen still filling in may lay it out again before (a size it would
        // filter for nothing).
        if (renderer.preparesOnly()) return;
        renderComposite(renderer, m, a);
        return;
    }
    m_composite.reset();
    if (m_mask) {
        renderer.pushClip(m.mapRect(m_mask->rect));
        drawSubtree(renderer, m, a);
        renderer.popClip();
    } else {
        drawSubtree(renderer, m, a);
    }
}

void DisplayObject::renderComposite(Renderer& renderer, const Matrix& m, float alpha) {
    // Drawn at the output's scale so that filter sizes are output pixels, as the filter values mean.
    float scale = std::max(m.scaleX(), m.scaleY());
    if (!(scale > 0)) return;
    if (m_maskedContentMoves && m_filters.empty() && m_mask && m.isAxisAligned() &&
        renderMaskedLayer(renderer, m, alpha, scale))
        return;
    Rect area = localBounds();
    const FilterPadding pad = FilterProcessor::padding(m_filters);
    area = {area.x - pad.left / scale, area.y - pad.top / scale, area.width + (pad.left + pad.right) / scale,
            area.height + (pad.top + pad.bottom) / scale};
    if (m_mask) area = area.intersected(m_mask->rect);
    if (area.isEmpty()) return;
    scale = std::min(scale, float(MAX_COMPOSITE_SIDE) / std::max(area.width, area.height));

    auto& cache = m_composite;
    const bool fresh = cache && cache->texture && cache->revision == m_contentRevision &&
                       cache->scale == scale && cache->filters == m_filters && cache->mask == m_mask &&
                       cache->area == area;
    if (!fresh) {
        const int w = std::max(1, int(std::ceil(area.width * scale)));
        const int h = std::max(1, int(std::ceil(area.height * scale)));
        const Matrix inner = Matrix::scaling(scale, scale) * Matrix::translation(-area.x, -area.y);
        std::optional<Mask> inPixels;
        if (m_mask) {
            inPixels = *m_mask;
            inPixels->rect = inner.mapRect(m_mask->rect);
        }
        // A drawing known from its data alone, placed the same, gives the same pixels: its filtered
        // picture is found without drawing it.
        std::optional<std::uint64_t> drawing = drawingKey();
        if (drawing) {
            Fnv1a placed;
            placed.add(*drawing);
            for (const float v : {inner.a, inner.b, inner.c, inner.d, inner.tx, inner.ty})
                placed.add(v);
            drawing = placed.value;
        }
        std::shared_ptr<Texture> found =
            drawing ? FilteredPictures::shared().findDrawn(*drawing, w, h, m_filters, inPixels) : nullptr;
        if (!found) {
            // Drawn into CPU pixels directly: the filters need them, and reading a GPU target back stalls.
            SDL_Surface* pixels = renderer.drawToPixels(w, h, [&](Renderer& r) {
                const Stage::OffFrame offFrame;
                drawSubtree(r, inner, 1.f);
            });
            if (!pixels) return;
            FilterProcessor::unpremultiply(pixels);
            // The same pixels through the same filters (a screen made again) are filtered only once.
            found = FilteredPictures::shared().make(pixels, m_filters, inPixels, drawing);
        }
        if (!cache) cache = std::make_unique<CompositeCache>();
        // A layer kept for the output stays: this may be a drawing of the subtree into a picture.
        cache->texture = std::move(found);
        cache->revision = m_contentRevision;
        cache->scale = scale;
        cache->filters = m_filters;
        cache->mask = m_mask;
        cache->area = area;
        if (!cache->texture) return;
    }
    const Texture& tex = *cache->texture;
    const Rect dst{area.x, area.y, float(tex.width()) / scale, float(tex.height()) / scale};
    renderer.drawTexture(tex, {0, 0, float(tex.width()), float(tex.height())}, dst, m, alpha, true);
}

bool DisplayObject::renderMaskedLayer(Renderer& renderer, const Matrix& m, float alpha, float scale) {
    // The whole of the mask's box, so that the layer keeps its size and its mask while the subtree
    // moves under it (outside the drawing the layer stays clear and changes nothing).
    const Rect area = m_mask->rect;
    if (area.isEmpty()) return true;
    scale = std::min(scale, float(MAX_COMPOSITE_SIDE) / std::max(area.width, area.height));
    const int w = std::max(1, int(std::ceil(area.width * scale)));
    const int h = std::max(1, int(std::ceil(area.height * scale)));
    const Matrix inner = Matrix::scaling(scale, scale) * Matrix::translation(-area.x, -area.y);

    if (!m_composite) m_composite = std::make_unique<CompositeCache>();
    auto& kept = m_composite->kept;
    const bool sameShape = kept.layer && kept.scale == scale && kept.mask == *m_mask;
    if (!sameShape || kept.revision != m_contentRevision || !renderer.maskedLayerKept(*kept.layer)) {
        const auto draw = [&](Renderer& r) {
            const Stage::OffFrame offFrame;
            drawSubtree(r, inner, 1.f);
        };
        // A layer of another renderer is not drawn into here; a new one is made.
        if (!sameShape || !renderer.drawIntoMaskedLayer(*kept.layer, draw)) {
            Mask inPixels = *m_mask;
            inPixels.rect = inner.mapRect(m_mask->rect);
            auto layer = renderer.createMaskedLayer(w, h, inPixels);
            if (!layer || !renderer.drawIntoMaskedLayer(*layer, draw)) return false;
            kept.layer = std::move(layer);
        }
        kept.revision = m_contentRevision;
        kept.scale = scale;
        kept.mask = *m_mask;
        // The picture made in CPU pixels is not needed meanwhile.
        m_composite->texture.reset();
    }
    const Rect dst{area.x, area.y, float(w) / scale, float(h) / scale};
    renderer.drawMaskedLayer(*kept.layer, dst, m, alpha);
    return true;
}

std::shared_ptr<DisplayObject> DisplayObject::hitTarget(Point parentPoint) {
    if (!m_visible) return nullptr;
    const Matrix lm = localMatrix();
    // A scale of 0 flattens the object, and no point can be mapped back into it.
    if (!lm.isInvertible()) return nullptr;
    const Point local = lm.inverted().apply(parentPoint);
    if (m_mask && !m_mask->contains(local)) return nullptr;
    if (m_mouseEnabled && hitsContent(local)) return weak_from_this().lock();
    return nullptr;
}

// The same test as hitTarget() without the mouse flag; containers use it to find drawings that
// take no input themselves.
bool DisplayObject::coversPoint(Point parentPoint) const {
    if (!m_visible) return false;
    const Matrix lm = localMatrix();
    if (!lm.isInvertible()) return false;
    const Point local = lm.inverted().apply(parentPoint);
    if (m_mask && !m_mask->contains(local)) return false;
    return hitsContent(local);
}

void DisplayObject::keepAliveUntilEndOfTurn(std::shared_ptr<DisplayObject> object) {
    if (!object) return;
    removedObjects().push_back(std::move(object));
    auto clock = Clock::currentShared();
    // Removals on the same clock share one queued call until a release clears the marker.
    if (releaseQueuedOn().lock() != clock) {
        releaseQueuedOn() = clock;
        clock->callLater([] { releaseRemovedObjects(); });
    }
}

void DisplayObject::releaseRemovedObjects() {
    // Cleared before anything is destroyed, so a removal made by a destructor queues a release of
    // its own.
    releaseQueuedOn().reset();
    // Destructors may remove more objects; those wait for the next release.
    auto held = std::move(removedObjects());
    removedObjects().clear();
    // The objects die out of a local list, so destructors can add to the shared one without
    // changing the list being emptied.
    held.clear();
}

} // namespace platform
