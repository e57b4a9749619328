#pragma once
// Finds what a player would see as broken layout in a display tree, as readable lines:
//
//  - "outside plate": a text that is not wholly on its plate. The plate of a label is the nearest
//    drawing beneath it whose box holds the label's centre: walking up from the label, at each
//    ancestor the earlier siblings of the path (their subtrees, topmost first) and then the ancestor's
//    own vector drawing are tried; a picture (Bitmap, NineSlice), a Shape or a container's drawing
//    counts. A label with an explicit width is also laid in that box: each line must fit its width.
//  - "outside window": a text not wholly inside the window (0, 0, width, height).
//  - "texts overlap": two texts whose line boxes cross.
//  - "cut by mask": a text partly outside an ancestor's mask (a word clipped at a panel's edge).
//  - "covers picture": a text that crosses a picture which does not hold the text's centre (an icon
//    beside the text: a clock beside its digits, a star beside a score, a close button), nor is the
//    text's own ancestor (the button a label is on), nor is named by `mayCross` for that text.
//
// A text is the set of its line boxes in window space: each line's x and advance width, and the font
// size high, centred in its line (the glyphs' body; the leading above and below is not text).
// Only what is drawn counts: invisible objects, objects at alpha 0 and pictures not loaded are left
// out, a text wholly outside an ancestor's mask is left out (a scroller's hidden rows), and a
// masked picture covers only its mask's box.
// `tolerance` forgives that many pixels on every edge (anti-aliasing, rounding).

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Label.h"
#include "platform/display/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::test {

struct LayoutCheckOptions {
    float windowWidth = 1024;
    float windowHeight = 600;
    float tolerance = 1;
    bool checkPlates = true;
    bool checkWindow = true;
    bool checkOverlaps = true;
    bool checkPictures = true;
    bool checkMasks = true;
    // Other objects that draw a picture of their own (sprite-sheet views, which this layer does not
    // know); their box is their bounds.
    std::function<bool(const DisplayObject&)> isPicture;
    // A text and a picture that a layout sets against each other on purpose (a caption resting on
    // its picture's rim, where the line box reaches below the letters): the text may cross it.
    std::function<bool(const Label& text, const DisplayObject& picture)> mayCross;
};

namespace layout_check_detail {

inline Rect globalBox(const DisplayObject& o, const Rect& local) {
    const Point corners[] = {{local.x, local.y},
                             {local.right(), local.y},
                             {local.x, local.bottom()},
                             {local.right(), local.bottom()}};
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (auto c : corners) {
        const Point g = o.localToGlobal(c);
        l = std::min(l, g.x);
        t = std::min(t, g.y);
        r = std::max(r, g.x);
        b = std::max(b, g.y);
    }
    return {l, t, r - l, b - t};
}

inline bool shown(const DisplayObject& o) {
    return o.visible() && o.alpha() > 0.01f;
}

// The box of an object's own drawing (not its children) in window space; empty when it draws nothing.
inline Rect ownDrawing(const DisplayObject& o) {
    if (auto* b = dynamic_cast<const Bitmap*>(&o)) {
        if (!b->loaded()) return {};
        const Rect box = globalBox(o, {0, 0, b->width(), b->height()});
        return o.mask() ? box.intersected(globalBox(o, o.mask()->rect)) : box;
    }
    if (auto* s = dynamic_cast<const Shape*>(&o)) return globalBox(o, s->graphics().bounds());
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        return globalBox(o, c->graphics().bounds());
    return {};
}

inline bool holds(const Rect& box, Point p) {
    return !box.isEmpty() && box.contains(p);
}

inline bool inside(const Rect& inner, const Rect& outer, float tol) {
    return inner.x >= outer.x - tol && inner.y >= outer.y - tol && inner.right() <= outer.right() + tol &&
           inner.bottom() <= outer.bottom() + tol;
}

inline bool crosses(const Rect& a, const Rect& b, float tol) {
    return std::min(a.right(), b.right()) - std::max(a.x, b.x) > tol &&
           std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y) > tol;
}

inline std::string describe(const DisplayObject& o) {
    std::string path;
    for (const DisplayObject* p = &o; p; p = p->parent().get()) {
        if (p->name().empty()) continue;
        path = path.empty() ? p->name() : p->name() + "/" + path;
    }
    if (auto* l = dynamic_cast<const Label*>(&o)) path += " \"" + l->text() + "\"";
    return path.empty() ? std::string("(unnamed)") : path;
}

inline std::string box(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    return buf;
}

// The topmost drawing of a subtree (not beneath any of its children) whose box holds the point.
inline const DisplayObject* topmostHolding(const DisplayObject& o, Point p, Rect& found) {
    if (!shown(o)) return nullptr;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        for (int i = c->numChildren() - 1; i >= 0; --i)
            if (auto* hit = topmostHolding(*c->getChildAt(i), p, found)) return hit;
    }
    if (dynamic_cast<const Label*>(&o)) return nullptr;
    const Rect own = ownDrawing(o);
    if (holds(own, p)) {
        found = own;
        return &o;
    }
    return nullptr;
}

struct Text {
    const Label* label;
    std::vector<Rect> lines;
    Rect all;
    Point centre;
    std::vector<Rect> masks; // the ancestors' masks, in window space
};

struct Walk {
    std::vector<Text> texts;
    std::vector<std::pair<const DisplayObject*, Rect>> pictures;
};

inline void collect(const DisplayObject& o, const std::vector<Rect>& masks, Walk& walk,
                    const LayoutCheckOptions& options) {
    if (!shown(o)) return;
    std::vector<Rect> clip = masks;
    if (o.mask()) clip.push_back(globalBox(o, o.mask()->rect));
    if (auto* l = dynamic_cast<const Label*>(&o)) {
        if (l->text().empty()) return;
        Text t{l, {}, {}, {}, clip};
        const float lineHeight = l->lines().empty() ? 0 : l->measuredHeight() / float(l->lines().size());
        const float body = std::min(lineHeight, l->format().fontSize);
        for (const auto& line : l->lines()) {
            if (line.width <= 0) continue;
            Rect r = globalBox(o, {line.x, line.y + (lineHeight - body) / 2, line.width, body});
            t.lines.push_back(r);
            t.all = t.all.united(r);
        }
        for (const auto& m : clip)
            if (!crosses(t.all, m, 0)) return;
        if (t.lines.empty()) return;
        const Rect laid = globalBox(o, {0, 0, l->width(), l->height()});
        t.centre = {laid.x + laid.width / 2, laid.y + laid.height / 2};
        walk.texts.push_back(std::move(t));
        return;
    }
    const bool other = options.isPicture && options.isPicture(o);
    if (dynamic_cast<const Bitmap*>(&o) || other) {
        const Rect own = other ? o.getBounds(nullptr) : ownDrawing(o);
        bool clipped = false;
        for (const auto& m : clip)
            clipped = clipped || !crosses(own, m, 0);
        if (!own.isEmpty() && !clipped) walk.pictures.emplace_back(&o, own);
    }
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (const auto& child : c->children())
            collect(*child, clip, walk, options);
}

// The plate of a label and its box (nothing when no drawing beneath holds its centre).
inline const DisplayObject* plateOf(const Text& t, Rect& plate) {
    const DisplayObject* child = t.label;
    for (auto parent = t.label->parent(); parent; child = parent.get(), parent = parent->parent()) {
        for (int i = parent->getChildIndex(child) - 1; i >= 0; --i)
            if (auto* hit = topmostHolding(*parent->getChildAt(i), t.centre, plate)) return hit;
        const Rect own = ownDrawing(*parent);
        if (holds(own, t.centre)) {
            plate = own;
            return parent.get();
        }
    }
    return nullptr;
}

} // namespace layout_check_detail

// Every fault of the tree under root, one readable line each; empty when the layout is clean.
inline std::vector<std::string> checkLayout(const DisplayObject& root,
                                            const LayoutCheckOptions& options = {}) {
    using namespace layout_check_detail;
    Walk walk;
    collect(root, {}, walk, options);
    const float tol = options.tolerance;
    std::vector<std::string> faults;
    const Rect window{0, 0, options.windowWidth, options.windowHeight};
    for (const auto& t : walk.texts) {
        if (options.checkMasks)
            for (const auto& m : t.masks)
                if (!inside(t.all, m, tol)) {
                    faults.push_back("cut by mask: " + describe(*t.label) + " " + box(t.all) + " in " +
                                     box(m));
                    break;
                }
        if (options.checkWindow && !inside(t.all, window, tol))
            faults.push_back("outside window: " + describe(*t.label) + " " + box(t.all));
        if (options.checkPlates) {
            Rect plate;
            if (auto* p = plateOf(t, plate); p && !inside(t.all, plate, tol))
                faults.push_back("outside plate: " + describe(*t.label) + " " + box(t.all) + " on " +
                                 describe(*p) + " " + box(plate));
            if (t.label->hasExplicitWidth())
                for (const auto& line : t.label->lines())
                    if (line.x < -tol || line.x + line.width > t.label->width() + tol) {
                        faults.push_back("outside plate: " + describe(*t.label) + " line \"" + line.text +
                                         "\" wider than its box " + std::to_string(int(t.label->width())));
                        break;
                    }
        }
        if (options.checkPictures)
            for (const auto& [picture, pbox] : walk.pictures) {
                if (holds(pbox, t.centre)) continue;
                if (options.mayCross && options.mayCross(*t.label, *picture)) continue;
                bool ancestor = false;
                for (auto p = t.label->parent(); p && !ancestor; p = p->parent())
                    ancestor = p.get() == picture;
                if (ancestor) continue;
                for (const auto& line : t.lines)
                    if (crosses(line, pbox, tol)) {
                        faults.push_back("covers picture: " + describe(*t.label) + " " + box(t.all) +
                                         " over " + describe(*picture) + " " + box(pbox));
                        break;
                    }
            }
    }
    if (options.checkOverlaps)
        for (std::size_t i = 0; i < walk.texts.size(); ++i)
            for (std::size_t j = i + 1; j < walk.texts.size(); ++j) {
                bool overlap = false;
                for (const auto& a : walk.texts[i].lines)
                    for (const auto& b : walk.texts[j].lines)
                        overlap = overlap || crosses(a, b, tol);
                if (overlap)
                    faults.push_back("texts overlap: " + describe(*walk.texts[i].label) + " " +
                                     box(walk.texts[i].all) + " and " + describe(*walk.texts[j].label) + " " +
                                     box(walk.texts[j].all));
            }
    return faults;
}

// Which objects are panels and what their controls must lie on.
struct PanelCheck {
    // For an object that is a panel, the drawing its controls lie on (its plate); else nothing.
    std::function<const DisplayObject*(const DisplayObject&)> plateOf;
    // Where a plate draws, in window space, when that is not its drawing's box (a sprite sheet's
    // frame); nothing: its drawing's box.
    std::function<Rect(const DisplayObject&)> plateBox;
    // How far texts keep inside the plate's box (its rim and drop shadow), in window pixels;
    // pictures may stand flush with its edge.
    float margin = 0;
};

namespace layout_check_detail {

inline bool within(const DisplayObject& o, const DisplayObject& ancestor) {
    for (const DisplayObject* p = &o; p; p = p->parent().get())
        if (p == &ancestor) return true;
    return false;
}

// The part of a box that its ancestors' masks let through (a lens shows only its opening).
inline Rect unmasked(const DisplayObject& o, Rect box) {
    for (const DisplayObject* p = &o; p && !box.isEmpty(); p = p->parent().get())
        if (p->mask()) box = box.intersected(globalBox(*p, p->mask()->rect));
    return box;
}

inline void checkPanel(const DisplayObject& panel, const DisplayObject& plate, const PanelCheck& check,
                       const LayoutCheckOptions& options, std::vector<std::string>& faults) {
    Rect box = check.plateBox                                  ? check.plateBox(plate)
               : options.isPicture && options.isPicture(plate) ? plate.getBounds(nullptr)
                                                               : ownDrawing(plate);
    if (!shown(plate) || box.isEmpty()) return;
    const float m = check.margin;
    const Rect face{box.x + m, box.y + m, box.width - 2 * m, box.height - 2 * m};
    Walk walk;
    collect(panel, {}, walk, options);
    auto fault = [&](const DisplayObject& control, const Rect& at) {
        faults.push_back("outside panel: " + describe(control) + " " + layout_check_detail::box(at) +
                         " off " + describe(panel) + " on " + describe(plate) + " " +
                         layout_check_detail::box(box));
    };
    for (const auto& t : walk.texts)
        if (!inside(t.all, face, options.tolerance)) fault(*t.label, t.all);
    for (const auto& [picture, pbox] : walk.pictures) {
        const Rect seen = unmasked(*picture, pbox);
        if (!within(*picture, plate) && !seen.isEmpty() && !inside(seen, box, options.tolerance))
            fault(*picture, seen);
    }
}

inline void findPanels(const DisplayObject& o, const PanelCheck& check, const LayoutCheckOptions& options,
                       std::vector<std::string>& faults) {
    if (!shown(o)) return;
    if (const DisplayObject* plate = check.plateOf(o)) checkPanel(o, *plate, check, options, faults);
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (const auto& child : c->children())
            findPanels(*child, check, options, faults);
}

// The place of every shown object of the tree in drawing order (the later, the higher).
inline void drawingOrder(const DisplayObject& o, std::map<const DisplayObject*, std::size_t>& order) {
    if (!shown(o)) return;
    order.emplace(&o, order.size());
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (const auto& child : c->children())
            drawingOrder(*child, order);
}

} // namespace layout_check_detail

// "outside panel": a control of a panel (a text or a picture of its subtree: a count, an icon, a
// button) that is not wholly on the face of the panel's plate. The plate's own subtree is the plate.
inline std::vector<std::string> checkPanels(const DisplayObject& root, const PanelCheck& check,
                                            const LayoutCheckOptions& options = {}) {
    std::vector<std::string> faults;
    if (check.plateOf) layout_check_detail::findPanels(root, check, options, faults);
    return faults;
}

// "covered text": a text that a picture drawn after it lies over, such as an instruction bubble over
// a title or a plate over the digits it should carry.
inline std::vector<std::string> checkCoveredTexts(const DisplayObject& root,
                                                  const LayoutCheckOptions& options = {}) {
    using namespace layout_check_detail;
    Walk walk;
    collect(root, {}, walk, options);
    std::map<const DisplayObject*, std::size_t> order;
    drawingOrder(root, order);
    std::vector<std::string> faults;
    for (const auto& t : walk.texts) {
        for (const auto& [picture, pbox] : walk.pictures) {
            if (order[picture] < order[t.label]) continue;
            const Rect seen = unmasked(*picture, pbox);
            bool over = false;
            for (const auto& line : t.lines)
                over = over || crosses(line, seen, options.tolerance);
            if (over)
                faults.push_back("covered text: " + describe(*t.label) + " " + box(t.all) + " under " +
                                 describe(*picture) + " " + box(seen));
        }
    }
    return faults;
}

// The faults joined one a line, for a test's failure message.
inline std::string layoutReport(const std::vector<std::string>& faults) {
    std::string out;
    for (const auto& f : faults)
        out += f + "\n";
    return out;
}

// What a player sees as broken in a popup's box, one readable line each (the popup's content is
// `content`, the box that holds its plates, texts and controls; the dimming backdrop is not in it):
//
//  - "outside panel": a control (`isControl`) not wholly inside its panel, the topmost drawing of
//    the content beneath the control's centre (earlier siblings, then the ancestors' own drawings,
//    up to `content`): a button hanging off its plate's edge, a list entry below its frame.
//  - "on no panel": a control with nothing of the content beneath it (a button on the backdrop).
//  - "see-through plate": what lies behind the popup shows through a plate where the popup's texts,
//    pictures and controls lie. Two drawings of the window are compared that differ only in what
//    lies behind the popup: on an opaque plate they are the same. A picture or control on no plate
//    is its own plate, and a text on none shows what lies behind it. `inset` pixels of each plate's
//    edge are left out (rounded corners, shadows).
struct PanelCheckOptions {
    float tolerance = 1;
    float inset = 8;
    // Objects the player taps; by default those that listen for taps or presses.
    std::function<bool(const DisplayObject&)> isControl;
    // Other objects that draw a picture of their own (as LayoutCheckOptions::isPicture).
    std::function<bool(const DisplayObject&)> isPicture;
};

// The colour (0xRRGGBB) of a pixel of a drawing of the window.
using PixelAt = std::function<std::uint32_t(int x, int y)>;

namespace panel_check_detail {

using namespace layout_check_detail;

inline bool isControl(const DisplayObject& o, const PanelCheckOptions& options) {
    if (options.isControl) return options.isControl(o);
    return o.mouseEnabled() && (o.hasEventListener("click") || o.hasEventListener("mouseDown"));
}

// The topmost drawing of the content beneath the point, seen from o: the earlier siblings of each
// step up (their subtrees, topmost first), then that ancestor's own drawing, up to and with content.
inline const DisplayObject* drawingBeneath(const DisplayObject& o, const DisplayObject& content, Point p,
                                           Rect& found) {
    if (&o == &content) return nullptr;
    const DisplayObject* child = &o;
    for (auto parent = o.parent(); parent; child = parent.get(), parent = parent->parent()) {
        for (int i = parent->getChildIndex(child) - 1; i >= 0; --i)
            if (auto* hit = topmostHolding(*parent->getChildAt(i), p, found)) return hit;
        const Rect own = ownDrawing(*parent);
        if (holds(own, p)) {
            found = own;
            return parent.get();
        }
        if (parent.get() == &content) break;
    }
    return nullptr;
}

struct Item {
    const DisplayObject* object;
    Rect box;
    bool control;
};

inline void collectItems(const DisplayObject& o, const DisplayObject& content, std::vector<Item>& items,
                         const PanelCheckOptions& options) {
    if (!shown(o)) return;
    if (auto* l = dynamic_cast<const Label*>(&o)) {
        Rect all;
        const float lineHeight = l->lines().empty() ? 0 : l->measuredHeight() / float(l->lines().size());
        const float body = std::min(lineHeight, l->format().fontSize);
        for (const auto& line : l->lines())
            if (line.width > 0)
                all = all.united(globalBox(o, {line.x, line.y + (lineHeight - body) / 2, line.width, body}));
        if (!l->text().empty() && !all.isEmpty()) items.push_back({&o, all, false});
        return;
    }
    const bool control = &o != &content && isControl(o, options);
    const bool picture = dynamic_cast<const Bitmap*>(&o) || (options.isPicture && options.isPicture(o));
    if (control || picture) {
        const Rect box = dynamic_cast<const Bitmap*>(&o) ? ownDrawing(o) : o.getBounds(nullptr);
        if (!box.isEmpty()) items.push_back({&o, box, control});
    }
    if (control) return; // a control's insides are its own
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (const auto& child : c->children())
            collectItems(*child, content, items, options);
}

inline Rect shrunk(const Rect& r, float by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

inline bool sameColour(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > 1 || d < -1) return false;
    }
    return true;
}

} // namespace panel_check_detail

// Controls off their panels or on none.
inline std::vector<std::string> checkControlsInPanels(const DisplayObject& content,
                                                      const PanelCheckOptions& options = {}) {
    using namespace panel_check_detail;
    std::vector<Item> items;
    collectItems(content, content, items, options);
    std::vector<std::string> faults;
    for (const auto& item : items) {
        if (!item.control) continue;
        const Point centre{item.box.x + item.box.width / 2, item.box.y + item.box.height / 2};
        Rect panel;
        const DisplayObject* beneath = drawingBeneath(*item.object, content, centre, panel);
        if (!beneath)
            faults.push_back("on no panel: " + describe(*item.object) + " " + box(item.box));
        else if (!inside(item.box, panel, options.tolerance))
            faults.push_back("outside panel: " + describe(*item.object) + " " + box(item.box) + " on " +
                             describe(*beneath) + " " + box(panel));
    }
    return faults;
}

// Plates that let what lies behind the popup show through, from two drawings of the window that
// differ only there (one line for each plate).
inline std::vector<std::string> checkOpaquePlates(const DisplayObject& content, const PixelAt& first,
                                                  const PixelAt& second, int windowWidth, int windowHeight,
                                                  const PanelCheckOptions& options = {}) {
    using namespace panel_check_detail;
    std::vector<Item> items;
    collectItems(content, content, items, options);
    std::vector<std::string> faults;
    std::vector<const DisplayObject*> reported;
    const Rect window{0, 0, float(windowWidth), float(windowHeight)};
    for (const auto& item : items) {
        const Point centre{item.box.x + item.box.width / 2, item.box.y + item.box.height / 2};
        Rect plateBox;
        const DisplayObject* plate = drawingBeneath(*item.object, content, centre, plateBox);
        if (!plate) plateBox = item.box;
        const DisplayObject* owner = plate ? plate : item.object;
        if (std::find(reported.begin(), reported.end(), owner) != reported.end()) continue;
        // A text on no plate has no edge to spare.
        const bool text = dynamic_cast<const Label*>(item.object) != nullptr;
        const Rect region =
            (plate || !text ? item.box.intersected(shrunk(plateBox, options.inset)) : item.box)
                .intersected(window);
        if (region.isEmpty()) continue;
        int differ = 0, all = 0;
        for (int y = int(std::ceil(region.y)); y < int(region.bottom()); ++y)
            for (int x = int(std::ceil(region.x)); x < int(region.right()); ++x, ++all)
                if (!sameColour(first(x, y), second(x, y))) ++differ;
        // A few pixels of anti-aliased edge may differ; a see-through plate differs nearly everywhere.
        if (all == 0 || differ * 100 <= all) continue;
        reported.push_back(owner);
        faults.push_back("see-through plate: " + describe(*owner) + " " + box(plateBox) + " under " +
                         describe(*item.object) + ": " + std::to_string(differ) + " of " +
                         std::to_string(all) + " pixels show what lies behind");
    }
    return faults;
}

} // namespace platform::test
