/*
 * Turns the picture, button and digit descriptions of art/ui.json into PNG files and sprite
 * sheets, coloured by a named theme. The two public functions at the bottom load the JSON and a
 * theme, then hand picture entries to drawTo, which makes a surface and lets picture choose a
 * painter by the entry's "kind"; buttons and digits go through the sheet functions instead.
 * Painters share just the cairo context, where y grows downwards, and they leave its colour, line
 * width and sometimes its fill rule changed, so every picture and sprite gets a context of its
 * own. Scattered decoration is seeded from the picture's "key".
 */
#include "UiArt.h"

#include "Atlas.h"
#include "Canvas.h"
#include "Rng.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

namespace {

using nlohmann::json;

// The colours and lettering of one theme. The painters compare `name` with "steampunk" and
// `pattern` with "gears"; another value of either takes the other branch, so a further theme gets
// the blue look in its own colours until branches are added for it.
struct Theme {
    Rgba base, light, dark, accent, text, outline, plate;
    FontFace font;
    std::string pattern;
    std::string name;
};

// Reads with at(), so an unknown theme name or a missing field throws instead of leaving a colour
// unset.
Theme loadTheme(const json& ui, const std::string& name) {
    const auto& t = ui.at("themes").at(name);
    Theme th;
    th.name = name;
    th.base = parseColour(t.at("base"));
    th.light = parseColour(t.at("light"));
    th.dark = parseColour(t.at("dark"));
    th.accent = parseColour(t.at("accent"));
    th.text = parseColour(t.at("text"));
    th.outline = parseColour(t.at("outline"));
    th.plate = parseColour(t.at("plate"));
    // A font value other than "SerifBold", a misspelt one included, gives SansBold without an
    // error.
    th.font = t.at("font") == "SerifBold" ? FontFace::SerifBold : FontFace::SansBold;
    th.pattern = t.at("pattern");
    return th;
}

// Throws when the file cannot be opened, and the parser throws on malformed JSON, so callers never
// receive a partial description.
json loadUi(const std::string& sourceDir) {
    std::ifstream in(sourceDir + "/art/ui.json");
    if (!in) throw std::runtime_error("cannot read " + sourceDir + "/art/ui.json");
    return json::parse(in);
}

// Outline and shadow grow with the letters: size 50 gives an outline of 4 and a shadow offset of
// 3. Callers change single fields on the returned copy, often the fill and outline when the
// letters stand on a light plate.
TextStyle titleStyle(const Theme& t, double size) {
    TextStyle s;
    s.face = t.font;
    s.size = size;
    s.fill = t.text;
    s.outline = t.outline;
    s.outlineWidth = size * 0.08;
    s.shadow = Rgba{0, 0, 0, 0.35};
    s.shadowOffset = size * 0.06;
    return s;
}

// Fills the current path with a vertical gradient and leaves the path empty. The caller must build
// the path first, and must build it again to stroke a border. The clearing matters because an arc
// added to a leftover path would start with a line from the old end point. Above y0 and below y1
// the end colours simply continue.
void gradientFill(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // Gives up this function's own reference; the context keeps the pattern alive for as long as
    // it is the source.
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
}

// A raised plate: shadow, gradient body, border and a glossy top edge (blue) or rivets (steampunk).
void plate(cairo_t* cr, const Theme& t, double x, double y, double w, double h, double r, bool light = false,
           bool inset = false) {
    // The body is 3 pixels narrower and 4 lower than the box, which leaves room for the shadow at
    // the right and below. It goes first, so that the body covers most of it.
    setSource(cr, Rgba{0, 0, 0, 0.3});
    roundedRect(cr, x + 2, y + 4, w - 2, h - 3, r);
    cairo_fill(cr);
    Rgba top = light ? t.plate : shade(t.base, 1.25),
         bottom = light ? shade(t.plate, 0.85) : shade(t.base, 0.7);
    // With the gradient's ends swapped the plate looks pressed in instead of raised; for the same
    // reason an inset plate gets no gloss further down.
    if (inset) std::swap(top, bottom);
    roundedRect(cr, x, y, w - 3, h - 4, r);
    gradientFill(cr, y, y + h, top, bottom);
    roundedRect(cr, x, y, w - 3, h - 4, r);
    setSource(cr, t.name == "steampunk" ? t.accent : t.dark);
    // The border is 4 % of the shorter side but at least 2: a side of 100 gives 4, a side of 50 or
    // less gives 2.
    cairo_set_line_width(cr, std::max(2.0, std::min(w, h) * 0.04));
    cairo_stroke(cr);
    if (t.name == "steampunk") {
        setSource(cr, shade(t.accent, 1.2));
        // `m` is how far a rivet sits in from the body's edges and `rr` its radius: a shorter side
        // of 100 gives 12 and 2.5.
        double m = std::min(w, h) * 0.09 + 3, rr = std::max(1.5, std::min(w, h) * 0.025);
        // Plates of 40 pixels or less on either side go without rivets. The right and lower
        // positions count from w - 3 and h - 4, the body's edges, so that all four sit equally far
        // in.
        if (w > 40 && h > 40)
            for (auto [px, py] : {std::pair{x + m, y + m},
                                  {x + w - 3 - m, y + m},
                                  {x + m, y + h - 4 - m},
                                  {x + w - 3 - m, y + h - 4 - m}}) {
                cairo_arc(cr, px, py, rr, 0, 2 * M_PI);
                cairo_fill(cr);
            }
    } else if (!inset) {
        // The gloss covers the upper 45 % of the body. Its width of w - 11 leaves 4 pixels free on
        // both sides of a body that is w - 3 wide.
        roundedRect(cr, x + 4, y + 3, w - 11, (h - 4) * 0.45, r * 0.8);
        setSource(cr, Rgba{1, 1, 1, 0.18});
        cairo_fill(cr);
    }
}

// Paints a full background in three layers: a gradient, a faint pattern and a darkening towards
// the edges. The same seed and size give the same pattern.
void backdrop(cairo_t* cr, const Theme& t, int w, int h, bool dark, uint64_t seed) {
    cairo_rectangle(cr, 0, 0, w, h);
    gradientFill(cr, 0, h, dark ? shade(t.base, 0.6) : shade(t.base, 1.15),
                 dark ? shade(t.dark, 0.6) : t.dark);
    // The pattern depends on the order in which numbers are drawn from this generator; an extra
    // draw anywhere in the loops moves every shape after it.
    Rng rng(seed);
    if (t.pattern == "gears") {
        for (int i = 0; i < 14; ++i) {
            double cx = rng.uniform() * w, cy = rng.uniform() * h, r = rng.range(30, 120);
            // Bigger gears get more teeth, so that the teeth stay of similar size: a radius of 30
            // gives 11 and one just under 120 gives 19.
            int teeth = 8 + static_cast<int>(r / 10);
            cairo_new_path(cr);
            // Four points make one tooth, two on the outer radius and two at 85 % of it. A radius
            // of 100 gives 18 teeth, so 72 points 5 degrees apart at 100, 100, 85, 85 and so on.
            for (int k = 0; k < teeth * 4; ++k) {
                double a = k * 2 * M_PI / (teeth * 4);
                double rr = (k % 4 < 2) ? r : r * 0.85;
                cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
            }
            cairo_close_path(cr);
            // Starts the hub apart from the outline; otherwise a line would join the two. The
            // hub's circle then runs the opposite way round, which under the winding fill rule
            // cuts a hole.
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, cx, cy, r * 0.35, 2 * M_PI, 0);
            setSource(cr, t.accent, 0.08);
            cairo_fill(cr);
        }
    } else {
        for (int i = 0; i < 40; ++i) {
            double cx = rng.uniform() * w, cy = rng.uniform() * h, r = rng.range(6, 40);
            setSource(cr, t.light, 0.10);
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // Slanted light beams, 60 wide at the top and 80 at the bottom, leaning to the left. Parts
        // beyond the picture's edge are cut off by the surface.
        for (int i = 0; i < 6; ++i) {
            double x = rng.uniform() * w;
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + 60, 0);
            cairo_line_to(cr, x - 160, h);
            cairo_line_to(cr, x - 240, h);
            cairo_close_path(cr);
            setSource(cr, Rgba{1, 1, 1, 0.05});
            cairo_fill(cr);
        }
    }
    // Darkens the picture towards its corners. On 800 x 480 the shade starts 144 pixels from the
    // centre and would reach its full 0.45 at 560; the corners lie about 466 away, so they get
    // roughly 0.35.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.3, w / 2.0, h / 2.0, w * 0.7);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

// Draws one of four looks: "empty" is a hollow slot, a name starting with "sad" is grey with a
// face, "sad_cut" is also broken, and any other variant gives the golden star.
void star(cairo_t* cr, const Theme& t, double w, double h, const std::string& variant) {
    double cx = w / 2, cy = h / 2 + h * 0.04, R = std::min(w, h) * 0.47;
    bool empty = variant == "empty";
    starPath(cr, cx, cy, R, R * 0.48, 5);
    if (empty) {
        setSource(cr, Rgba{0, 0, 0, 0.35});
        cairo_fill_preserve(cr);
        setSource(cr, t.light, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    // Tests for the prefix, so "sad" and "sad_cut" share the grey colours and the face.
    bool sad = variant.rfind("sad", 0) == 0;
    Rgba top = sad ? Rgba{0.75, 0.75, 0.8, 1} : Rgba{1, 0.93, 0.45, 1};
    Rgba bottom = sad ? Rgba{0.45, 0.45, 0.55, 1} : Rgba{0.95, 0.6, 0.1, 1};
    gradientFill(cr, cy - R, cy + R, top, bottom);
    starPath(cr, cx, cy, R, R * 0.48, 5);
    setSource(cr, sad ? Rgba{0.25, 0.25, 0.3, 1} : Rgba{0.6, 0.3, 0.0, 1});
    cairo_set_line_width(cr, std::max(1.5, R * 0.07));
    cairo_stroke(cr);
    if (sad) {
        setSource(cr, Rgba{0.2, 0.2, 0.25, 1});
        // Both eyes are one path. The line joining them is walked there and back, so it encloses
        // no area and does not show in the fill.
        cairo_arc(cr, cx - R * 0.18, cy - R * 0.05, R * 0.06, 0, 2 * M_PI);
        cairo_arc(cr, cx + R * 0.18, cy - R * 0.05, R * 0.06, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_line_width(cr, R * 0.05);
        // With y growing downwards, 1.15 to 1.85 pi is the upper part of the circle, which makes a
        // frown.
        cairo_arc(cr, cx, cy + R * 0.3, R * 0.18, 1.15 * M_PI, 1.85 * M_PI);
        cairo_stroke(cr);
        if (variant == "sad_cut") {
            // A broken star: a crack and a missing tip.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            // While the operator is CLEAR, filling erases down to transparency, star border
            // included. The triangle takes off the upper right corner.
            cairo_move_to(cr, cx + R * 0.2, cy - R * 1.1);
            cairo_line_to(cr, cx + R * 1.1, cy - R * 0.1);
            cairo_line_to(cr, cx + R * 1.1, cy - R * 1.1);
            cairo_close_path(cr);
            cairo_fill(cr);
            // Must be set back before the crack is stroked, or the stroke would erase instead of
            // paint. The crack uses the dark colour and thin line set for the mouth.
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_move_to(cr, cx + R * 0.2, cy - R * 0.75);
            cairo_line_to(cr, cx + R * 0.05, cy - R * 0.3);
            cairo_line_to(cr, cx + R * 0.25, cy);
            cairo_stroke(cr);
        }
    } else {
        setSource(cr, Rgba{1, 1, 1, 0.5});
        cairo_arc(cr, cx - R * 0.2, cy - R * 0.25, R * 0.12, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// The round close button, also used for buttons of shape "close". Pressing moves the disc, its
// shadow and the cross down by 2 pixels together and darkens the disc.
void closeCross(cairo_t* cr, const Theme& t, double w, double h, bool pressed) {
    double r = std::min(w, h) / 2 - 3, cx = w / 2, cy = h / 2 + (pressed ? 2 : 0);
    setSource(cr, Rgba{0, 0, 0, 0.3});
    cairo_arc(cr, cx + 1, cy + 3, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Rgba body = t.name == "steampunk" ? Rgba{0.55, 0.2, 0.1, 1} : Rgba{0.85, 0.2, 0.2, 1};
    if (pressed) body = shade(body, 0.75);
    gradientFill(cr, cy - r, cy + r, shade(body, 1.3), body);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setSource(cr, t.name == "steampunk" ? t.accent : Rgba{1, 1, 1, 1});
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.22);
    setSource(cr, Rgba{1, 1, 1, 1});
    // The arms reach 0.42 r along each axis, about 0.59 r from the centre; the round cap adds 0.11
    // r, so they end near 0.7 r, clear of the ring whose inner edge is at 0.94 r.
    double k = r * 0.42;
    cairo_move_to(cr, cx - k, cy - k);
    cairo_line_to(cr, cx + k, cy + k);
    cairo_move_to(cr, cx + k, cy - k);
    cairo_line_to(cr, cx - k, cy + k);
    cairo_stroke(cr);
}

// A plate with a triangle on it. The triangle is built from `d`, the sign of its direction, so
// left and right are exact mirror images.
void arrow(cairo_t* cr, const Theme& t, double w, double h, bool left, bool pressed) {
    double dy = pressed ? 2 : 0;
    plate(cr, t, 0, dy, w, h, h * 0.35);
    // The extra 2 pixels upwards centre the triangle on the plate's body, which is 4 pixels
    // shorter than the box. On 100 x 100 `s` is 28, so the tip lies 30.8 from the middle and the
    // back edge 16.8 on the other side.
    double cx = w / 2, cy = h / 2 + dy - 2, s = std::min(w, h) * 0.28;
    double d = left ? -1 : 1;
    cairo_move_to(cr, cx + d * s * 1.1, cy);
    cairo_line_to(cr, cx - d * s * 0.6, cy - s);
    cairo_line_to(cr, cx - d * s * 0.6, cy + s);
    cairo_close_path(cr);
    setSource(cr, t.text);
    cairo_fill_preserve(cr);
    setSource(cr, t.outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Draws the body for the entry's "shape", then its icon and label. A shape that is not tested for
// here becomes a pill, and an entry with neither icon nor label leaves the body blank.
void button(cairo_t* cr, const Theme& t, const json& b, double w, double h, bool pressed) {
    std::string shape = b.value("shape", "pill");
    if (shape == "close") return closeCross(cr, t, w, h, pressed);
    if (shape == "arrow_left" || shape == "arrow_right")
        return arrow(cr, t, w, h, shape == "arrow_left", pressed);
    double dy = pressed ? 3 : 0;
    // A changed copy colours the body, while the lettering and borders below keep using the
    // unchanged theme.
    Theme tt = t;
    if (pressed) tt.base = shade(t.base, 0.75);
    // Comes after the pressed shade and replaces it, so a lit round button shows a press by its
    // shift alone.
    if (shape == "round_lit") tt.base = t.accent;
    if (shape == "round" || shape == "round_lit") {
        double r = std::min(w, h) / 2 - 3;
        setSource(cr, Rgba{0, 0, 0, 0.3});
        // The shadow ignores `dy` while the disc follows it: the gap between them shrinks from 4
        // pixels to 1 when pressed, so the button seems to sink towards its shadow.
        cairo_arc(cr, w / 2 + 1, h / 2 + 3, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2 - 1 + dy, r, 0, 2 * M_PI);
        gradientFill(cr, 0, h, shade(tt.base, 1.3), shade(tt.base, 0.7));
        cairo_arc(cr, w / 2, h / 2 - 1 + dy, r, 0, 2 * M_PI);
        setSource(cr, t.name == "steampunk" ? t.accent : t.dark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        plate(cr, tt, 0, dy, w, h, shape == "square" ? 16 : h * 0.45);
    }
    // The entry is const, where operator[] must not be used on a key that is absent; these two
    // flags guard the reads below.
    bool hasIcon = b.contains("icon"), hasLabel = b.contains("label");
    double cy = h / 2 - 2 + dy;
    if (hasIcon && !hasLabel) {
        drawEmoji(cr, parseCodepoint(b["icon"]), w / 2, cy, w * 0.55, h * 0.55);
    } else if (hasIcon && shape == "square") {
        drawEmoji(cr, parseCodepoint(b["icon"]), w / 2, h * 0.38 + dy, w * 0.5, h * 0.45);
        drawText(cr, b["label"], w / 2, h * 0.78 + dy, titleStyle(t, h * 0.17), w * 0.85);
    } else if (hasLabel && shape == "square") {
        // The word along the bottom; the button lays its picture and its count above it.
        drawText(cr, b["label"], w / 2, h * 0.8 + dy, titleStyle(t, h * 0.17), w * 0.85);
    } else if (hasIcon) {
        // The icon takes the left end and the label moves right to make room. On 200 x 60 the icon
        // spans 13.5 to 46.5, and the label is centred at 118 with a width of 128, so it starts at
        // 54.
        drawEmoji(cr, parseCodepoint(b["icon"]), h * 0.5, cy, h * 0.55, h * 0.55);
        drawText(cr, b["label"], w / 2 + h * 0.3, cy, titleStyle(t, h * 0.34), w - h * 1.2);
    } else if (hasLabel) {
        drawText(cr, b["label"], w / 2, cy, titleStyle(t, h * 0.4), w * 0.82);
    }
}

// A caption word of the level-complete screen, on its own opaque plate so it reads on any backdrop.
// Blue: a dark tag whose tip points right, at the number it names. Steampunk: a riveted brass
// plaque with the word engraved. Neither looks like a button, so nobody taps it.
void captionTag(cairo_t* cr, const Theme& t, const json& p) {
    const double w = p.at("w"), h = p.at("h");
    const std::string text = p.at("text");
    if (t.name == "steampunk") {
        const double r = h * 0.18;
        setSource(cr, Rgba{0, 0, 0, 0.35});
        roundedRect(cr, 2, 4, w - 3, h - 5, r);
        cairo_fill(cr);
        roundedRect(cr, 0, 0, w - 3, h - 5, r);
        gradientFill(cr, 0, h, shade(t.accent, 1.15), shade(t.accent, 0.55));
        roundedRect(cr, 0, 0, w - 3, h - 5, r);
        setSource(cr, t.dark);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The body is w - 3 by h - 5, so this engraved line runs 5 pixels inside it on all four
        // sides.
        roundedRect(cr, 5, 5, w - 13, h - 15, r * 0.6);
        setSource(cr, shade(t.accent, 0.45));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        const double rivet = h * 0.07, cy = (h - 5) / 2;
        for (double cx : {h * 0.17, w - 3 - h * 0.17}) {
            cairo_arc(cr, cx, cy, rivet, 0, 2 * M_PI);
            gradientFill(cr, cy - rivet, cy + rivet, shade(t.accent, 1.5), t.dark);
        }
        TextStyle st;
        st.face = FontFace::SerifBold;
        st.size = h * 0.48;
        st.fill = t.dark;
        // A light edge below the letters: cut into the brass.
        st.shadow = Rgba{1, 0.95, 0.8, 0.55};
        st.shadowOffset = 1.2;
        // The width leaves 0.4 h free at both ends; the rivets reach 0.24 h in from the edge, so
        // the word keeps clear of them.
        drawText(cr, text, (w - 3) / 2, cy, st, w - 3 - h * 0.8);
        return;
    }
    // `body` is where the straight part ends and the point begins. For 200 x 50 the tip is 13
    // long, the body ends at 184, the point stands at 197 and the lower edge is at 46.
    const double tip = h * 0.26, body = w - 3 - tip, bottom = h - 4, r = h * 0.22;
    // Builds the tag's path at an offset, so the shadow and the tag have exactly the same shape.
    // The two arcs round the left corners; cairo joins them to the other points with straight
    // lines.
    auto outline = [&](double dx, double dy) {
        cairo_new_path(cr);
        cairo_arc(cr, dx + r, dy + r, r, M_PI, 1.5 * M_PI);
        cairo_line_to(cr, dx + body, dy);
        cairo_line_to(cr, dx + w - 3, dy + bottom / 2);
        cairo_line_to(cr, dx + body, dy + bottom);
        cairo_arc(cr, dx + r, dy + bottom - r, r, 0.5 * M_PI, M_PI);
        cairo_close_path(cr);
    };
    outline(2, 4);
    setSource(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    outline(0, 0);
    gradientFill(cr, 0, bottom, shade(t.dark, 1.6), shade(t.dark, 0.9));
    // The fill above used up the path, so it is built again for the border.
    outline(0, 0);
    setSource(cr, t.light);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle st = titleStyle(t, h * 0.5);
    st.fill = t.light;
    st.outline = shade(t.dark, 0.6);
    st.outlineWidth = h * 0.04;
    // Centred on the straight body rather than on the whole width, because the point at the right
    // would make the word look off-centre.
    drawText(cr, text, body / 2 + h * 0.04, bottom / 2, st, body - h * 0.3);
}

// The steampunk level tile's porthole. Its pictures stand at different places on the tile, so each
// gets the tile's round window in its own pixels: centre (cx, cy) and radius `window`. The window
// shows the level's picture; the bezel in front must cover the window's edge, and what stands behind
// must stay inside the window where the picture hides it.
struct Porthole {
    // A window of 100 gives an opening of 80, brass out to 98 and a rim out to 101. The order
    // opening, brass, window, rim holds for windows larger than 10; below that the brass would
    // have no width.
    double cx, cy, window;
    double opening() const { return window * 0.8; } // inner edge of the brass ring
    double brass() const { return window - 2; }     // outer edge of the brass, inside the window
    double rim() const { return window + 1; }       // the dark outer rim, just beyond the window
};

// Throws when the entry lacks one of the three numbers, instead of drawing the porthole in the
// wrong place.
Porthole portholeOf(const json& p) {
    return {p.at("cx").get<double>(), p.at("cy").get<double>(), p.at("window").get<double>()};
}

// Adds a ring to the path without painting it. The inner circle runs backwards, so the winding
// rule leaves it open; the new sub-paths keep a line from joining the circles.
void ring(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, inner, 2 * M_PI, 0);
}

// Dark glass: what the empty window shows behind a locked level or the coming-soon sign.
void portholeGlass(cairo_t* cr, const Theme& t, const Porthole& port, double r) {
    // `r` is the radius of the glass, which differs by caller. The light centre is shifted up and
    // left but its small circle still lies inside the large one, so the gradient covers the whole
    // disc.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(port.cx - r * 0.3, port.cy - r * 0.35, r * 0.1, port.cx, port.cy, r);
    const Rgba inner = shade(t.base, 0.75), outer = shade(t.dark, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, 1);
    cairo_arc(cr, port.cx, port.cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A soft reflection high on the glass.
    cairo_arc(cr, port.cx, port.cy, port.opening() * 0.85, 1.1 * M_PI, 1.6 * M_PI);
    // Sized by the opening rather than by `r`, so the reflection stays visible inside the brass
    // whichever radius the glass has.
    setSource(cr, Rgba{1, 1, 1, 0.12});
    cairo_set_line_width(cr, port.opening() * 0.08);
    cairo_stroke(cr);
}

// Behind the picture: the rim and the glass with the lock, which an open level's picture covers.
void portholeBack(cairo_t* cr, const Theme& t, const json& p) {
    const Porthole port = portholeOf(p);
    // The dark disc is filled whole and the glass laid over it up to the brass radius, so a dark
    // band of 3 pixels remains: from 98 to 101 for a window of 100.
    cairo_arc(cr, port.cx, port.cy, port.rim(), 0, 2 * M_PI);
    setSource(cr, t.dark);
    cairo_fill(cr);
    portholeGlass(cr, t, port, port.brass());
    // The lock's box stays well inside the opening (its corners too).
    const double s = port.opening() * 1.1;
    // For an opening of 80 the box is 88 wide, and its corners lie about 62 from the centre.
    drawEmoji(cr, parseCodepoint(p.at("glyph")), port.cx, port.cy, s, s);
}

// In front of the picture: the brass bezel over the window's edge, darker while pressed.
void portholeBezel(cairo_t* cr, const Theme& t, const json& p) {
    const Porthole port = portholeOf(p);
    const bool pressed = p.value("pressed", false);
    // This dark band runs from 2 pixels inside the window's edge to 1 outside it, which hides the
    // edge of the picture behind.
    ring(cr, port.cx, port.cy, port.rim(), port.brass());
    setSource(cr, t.dark);
    cairo_fill(cr);
    ring(cr, port.cx, port.cy, port.brass(), port.opening());
    const Rgba light = pressed ? shade(t.accent, 0.75) : t.accent;
    gradientFill(cr, port.cy - port.brass(), port.cy + port.brass(), light,
                 shade(t.base, pressed ? 0.5 : 0.8));
    // A shadow cast inward onto the picture, and a bright lip on the brass.
    cairo_arc(cr, port.cx, port.cy, port.opening() - 2, 0, 2 * M_PI);
    // A 4-pixel line centred 2 inside the opening reaches exactly to the brass and does not darken
    // it.
    setSource(cr, Rgba{0, 0, 0, 0.35});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, port.cx, port.cy, port.opening() + 1, 0, 2 * M_PI);
    setSource(cr, shade(t.accent, pressed ? 0.9 : 1.25));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Midway across the brass: an opening of 80 and brass to 98 put the twelve rivets at 89, one
    // every 30 degrees.
    const double rivets = (port.opening() + port.brass()) / 2;
    setSource(cr, shade(t.accent, pressed ? 1.0 : 1.3));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_arc(cr, port.cx + std::cos(a) * rivets, port.cy + std::sin(a) * rivets, 2.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// The coming-soon sign seen through the window: every word inside the bezel's opening.
void portholeSign(cairo_t* cr, const Theme& t, const json& p) {
    const Porthole port = portholeOf(p);
    // The glass fills the window right to its edge here, since the bezel in front covers the seam.
    portholeGlass(cr, t, port, port.window);
    const double o = port.opening();
    drawEmoji(cr, parseCodepoint(p.at("icon")), port.cx, port.cy - o * 0.4, o * 0.62, o * 0.62);
    const std::string title = p.at("title");
    // Splits at the first space: "Coming soon" becomes two lines, and with three words the last
    // two share the lower line.
    const auto space = title.find(' ');
    const double size = o * 0.28;
    TextStyle st = titleStyle(t, size);
    st.outlineWidth = size * 0.12;
    if (space == std::string::npos) {
        drawText(cr, title, port.cx, port.cy + o * 0.15, st, o * 1.5);
    } else {
        drawText(cr, title.substr(0, space), port.cx, port.cy + o * 0.1, st, o * 1.6);
        // The lower line is given less width because the round opening narrows there: at 0.45 of
        // its radius below the centre, 0.89 is left on either side.
        drawText(cr, title.substr(space + 1), port.cx, port.cy + o * 0.45, st, o * 1.3);
    }
}

// The credits: the game's name, then each credit centred, wrapped to the theme's width ("wrap"; the
// oval window of a theme needs shorter lines than a square one).
void creditsText(cairo_t* cr, const Theme& t, const json& p) {
    const double w = p.at("w");
    drawText(cr, "Lumenfind", w / 2, 30, titleStyle(t, 34));
    TextStyle body;
    body.face = t.font == FontFace::SerifBold ? FontFace::Serif : FontFace::Sans;
    body.size = 22;
    body.fill = t.text;
    body.shadow = Rgba{0, 0, 0, 0.5};
    body.shadowOffset = 1.5;
    // "wrap" holds one width per theme name; a theme without one gets the picture's width less 20.
    const double wrap = p.value("wrap", json::object()).value(t.name, w - 20);
    const double lineHeight = 30, paragraphGap = 22;
    // Counts down the page. A credit of two lines stands at 100 and 130 and the next one starts at
    // 182. The picture does not grow with the text, so the entry's "h" must be large enough for
    // the whole list.
    double y = 100;
    for (const auto& credit : p.at("lines")) {
        for (const auto& line : wrapLines(cr, credit.get<std::string>(), wrap, body)) {
            drawText(cr, line, w / 2, y, body, wrap);
            y += lineHeight;
        }
        y += paragraphGap;
    }
}

// An ellipse filling the box (x, y, w, h), as a new sub-path.
void ellipsePath(cairo_t* cr, double x, double y, double w, double h) {
    // The scaling turns a unit circle into the ellipse and is undone before anything is stroked,
    // so that lines keep an even width; the path itself survives the restore. Width and height
    // must not be zero, because a scale of zero puts the context into an error state.
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The credits' window, drawn at the size it is shown: the pane behind the scrolling words, or the frame
// over them, whose opening ("border" in from the edges) is the window's; "shape" per theme: "rect" or
// "oval" (the oval's outer edge is the box's own ellipse; the screen clips a little inside it).
void creditsWindow(cairo_t* cr, const Theme& t, const json& p, bool frame) {
    const double w = p.at("w"), h = p.at("h"), b = p.at("border");
    const bool oval = p.value("shape", json::object()).value(t.name, "rect") == "oval";
    // `grow` pushes the opening outwards on all sides; the corner radius grows with it, so the
    // wider outline stays parallel to the true one.
    const auto opening = [&](double grow) {
        if (oval)
            ellipsePath(cr, b - grow, b - grow, w - 2 * (b - grow), h - 2 * (b - grow));
        else
            roundedRect(cr, b - grow, b - grow, w - 2 * (b - grow), h - 2 * (b - grow), 18 + grow);
    };
    if (!frame) {
        // Reaches under the frame's inner edge, so no gap shows at it.
        opening(4);
        if (oval) {
            cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, h * 0.1, w / 2, h / 2, w / 2);
            const Rgba centre = shade(t.base, 0.55), edge = shade(t.dark, 0.8);
            cairo_pattern_add_color_stop_rgba(g, 0, centre.r, centre.g, centre.b, 0.94);
            cairo_pattern_add_color_stop_rgba(g, 1, edge.r, edge.g, edge.b, 0.97);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        } else {
            gradientFill(cr, 0, h, Rgba{t.dark.r, t.dark.g, t.dark.b, 0.45},
                         Rgba{t.dark.r, t.dark.g, t.dark.b, 0.7});
        }
        return;
    }
    if (oval)
        ellipsePath(cr, 0, 0, w, h);
    else
        cairo_rectangle(cr, 0, 0, w, h);
    // Outer edge and opening form one path, and the even-odd rule leaves the opening clear. The
    // two ellipses run the same way round, so the winding rule would fill it.
    opening(0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (oval)
        gradientFill(cr, 0, h, shade(t.accent, 1.15), shade(t.base, 0.85));
    else
        gradientFill(cr, 0, h, shade(t.base, 1.2), t.dark);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // A dark rim outside (clear of the screen's clip a few pixels in from the edge), a light one at the
    // opening.
    setSource(cr, t.outline, 0.8);
    cairo_set_line_width(cr, 3);
    if (oval)
        ellipsePath(cr, 6, 6, w - 12, h - 12);
    else
        cairo_rectangle(cr, 6, 6, w - 12, h - 12);
    cairo_stroke(cr);
    opening(0);
    setSource(cr, oval ? t.outline : t.light);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (oval) {
        // Rivets round the ring's middle.
        const double rx = (w - b) / 2, ry = (h - b) / 2;
        // `rx` and `ry` lie halfway between the outer edge and the opening: 600 wide with a border
        // of 40 has edges at 300 and 260 from the centre, and the rivets at 280.
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            const double cx = w / 2 + rx * std::cos(a), cy = h / 2 + ry * std::sin(a);
            setSource(cr, t.outline, 0.6);
            cairo_arc(cr, cx + 0.8, cy + 1, 2.8, 0, 2 * M_PI);
            cairo_fill(cr);
            setSource(cr, shade(t.accent, 1.35));
            cairo_arc(cr, cx, cy, 2.4, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
}

// A speech bubble drawn at its shown size: a rounded body and a tail ("tail" high) below it, from
// "tailFrom" to "tailTo" of the width, pointing down at "tipX" (shares of the width).
void talkBubble(cairo_t* cr, const json& p) {
    // For 200 x 136 with the defaults the body ends at 100 and the tail's root runs from 50 to 80,
    // with the tip at 36: left of the root, so the tail leans.
    const double w = p.at("w"), h = p.at("h"), tail = p.value("tail", 36.0), r = p.value("radius", 30.0);
    const double bottom = h - tail, from = w * p.value("tailFrom", 0.25), to = w * p.value("tailTo", 0.4),
                 tip = w * p.value("tipX", 0.18);
    const Rgba fill{1, 1, 1, 1}, line{0.2, 0.3, 0.2, 1};
    roundedRect(cr, 4, 4, w - 8, bottom - 4, r);
    // The root starts 2 pixels up inside the body, so no gap shows between the two fills.
    cairo_move_to(cr, from, bottom - 2);
    cairo_line_to(cr, tip, h - 4);
    cairo_line_to(cr, to, bottom - 2);
    cairo_close_path(cr);
    setSource(cr, fill);
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setSource(cr, line);
    roundedRect(cr, 4, 4, w - 8, bottom - 4, r);
    cairo_stroke(cr);
    // An open path: just the tail's two sides are drawn, as closing it would add a line across the
    // root.
    cairo_move_to(cr, from, bottom);
    cairo_line_to(cr, tip, h - 4);
    cairo_line_to(cr, to, bottom);
    cairo_stroke(cr);
    // The body's edge does not cross the tail's root.
    cairo_move_to(cr, from + 2.5, bottom - 3);
    // Has to come last, as it paints over the body's outline between the tail's sides. It stays
    // 2.5 pixels in from both ends of the root, to spare the corners where the lines meet.
    cairo_line_to(cr, to - 2.5, bottom - 3);
    cairo_line_to(cr, tip + (to - tip) * 0.12, bottom + tail * 0.4);
    cairo_close_path(cr);
    setSource(cr, fill);
    cairo_fill(cr);
}

// A sunken, opaque area that holds a list, drawn to be nine-sliced with 16-pixel corners: dark, with
// a shadow along its top edge and a light rim.
void listWell(cairo_t* cr, const Theme& t, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 10);
    gradientFill(cr, 0, h, shade(t.dark, 0.65), shade(t.dark, 0.9));
    // The line covers 0.75 to 2.25 pixels from the edge, so none of it is cut off by the picture.
    // The curves end within the 16-pixel corners, which leaves straight edges to be stretched.
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 9);
    setSource(cr, t.name == "steampunk" ? t.accent : t.light, 0.45);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 4);
    cairo_line_to(cr, w - 10, 4);
    setSource(cr, Rgba{0, 0, 0, 0.35});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Draws one picture entry into a context that is still fresh. "kind", "w", "h" and "key" are
// required for every kind and throw when absent. Fields read with p["..."] have no such check, so
// an entry must carry those its kind uses.
void picture(cairo_t* cr, const Theme& t, const json& p) {
    const std::string kind = p.at("kind");
    const double w = p.at("w"), h = p.at("h");
    // Used by the backdrop, frozen and coins kinds. The seed comes from the key alone, so renaming
    // a key changes the scattered decoration.
    uint64_t seed = Rng::hash(p.at("key").get<std::string>());
    if (kind == "backdrop") {
        backdrop(cr, t, w, h, p.value("dark", false), seed);
        if (p.contains("text")) drawText(cr, p["text"], w / 2, h * 0.8, titleStyle(t, 44));
    } else if (kind == "frame") {
        cairo_rectangle(cr, 0, 0, w, h);
        roundedRect(cr, 18, 18, w - 36, h - 36, 24);
        // Leaves the inner rectangle open, giving a frame 18 pixels wide. The rule is not set
        // back, since only a stroke follows on this context and strokes do not use it.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        gradientFill(cr, 0, h, shade(t.base, 1.2), t.dark);
        setSource(cr, t.name == "steampunk" ? t.accent : t.light);
        cairo_set_line_width(cr, 4);
        roundedRect(cr, 18, 18, w - 36, h - 36, 24);
        cairo_stroke(cr);
    } else if (kind == "panel" || kind == "plate") {
        // The default corner is 20 % of the shorter side, up to 24: a side of 100 gives 20, and
        // 120 or more gives 24.
        plate(cr, t, 0, 0, w, h, p.value("radius", std::min(24.0, std::min(w, h) * 0.2)),
              p.value("light", false), p.value("inset", false));
        // `y` runs down a panel as its parts are placed. For 360 x 300 with icon and title the
        // icon is centred at 52, `y` moves to 94, the title stands at about 121 and the text
        // starts at 151.
        double y = 16;
        if (p.contains("icon") && kind == "panel") {
            double s = std::min(h * 0.3, 72.0);
            drawEmoji(cr, parseCodepoint(p["icon"]), w / 2, y + s / 2 + (p.contains("title") ? 0 : 10), s, s);
            y += s + 6;
        } else if (p.contains("icon")) {
            // On a plate the icon stands at the left, centred in the height, and leaves `y` alone.
            drawEmoji(cr, parseCodepoint(p["icon"]), h * 0.45, h / 2 - 2, h * 0.6, h * 0.6);
        }
        if (p.contains("title")) {
            double size = std::min(38.0, w / 9);
            drawText(cr, p["title"], w / 2, y + size * 0.7, titleStyle(t, size), w * 0.85);
            y += size * 1.5;
        }
        if (p.contains("text")) {
            TextStyle body;
            // The steampunk plates are lettered in its serif type, the body as well as the title.
            body.face = t.name == "steampunk" ? FontFace::Serif : FontFace::Sans;
            body.size = std::min(24.0, w / 14);
            body.fill = t.name == "steampunk" ? t.text : Rgba{1, 1, 1, 1};
            body.shadow = Rgba{0, 0, 0, 0.6};
            body.shadowOffset = 1.5;
            drawWrapped(cr, p["text"], 24, y, w - 48, body);
        }
    } else if (kind == "text" || kind == "title") {
        double size = p.value("small", false) ? h * 0.36 : h * 0.5;
        double x = w / 2;
        if (p.contains("icon")) {
            drawEmoji(cr, parseCodepoint(p["icon"]), w / 2, h * 0.3, h * 0.5, h * 0.5);
            drawText(cr, p["text"], x, h * 0.75, titleStyle(t, h * 0.3), w * 0.95);
        } else if (kind == "title") {
            drawEmoji(cr, parseCodepoint(p["glyph"]), h * 0.38, h * 0.5, h * 0.6, h * 0.6, -8);
            TextStyle st = titleStyle(t, h * 0.5);
            st.fill = t.accent;
            st.outlineWidth = h * 0.04;
            drawText(cr, p["text"], w / 2 + h * 0.2, h * 0.5, st, w - h * 0.9);
        } else {
            drawText(cr, p["text"], x, h / 2, titleStyle(t, size), w * 0.95);
        }
    } else if (kind == "badge") {
        plate(cr, t, 0, 0, w, h, h * 0.45, false);
        TextStyle st = titleStyle(t, h * 0.42);
        st.fill = t.accent;
        drawText(cr, p["text"], w / 2, h / 2 - 2, st, w * 0.85);
    } else if (kind == "caption") {
        captionTag(cr, t, p);
    } else if (kind == "sign") {
        // The light plate calls for reversed lettering: dark letters with a white edge.
        plate(cr, t, 0, 0, w, h, 10, true);
        TextStyle st = titleStyle(t, h * 0.5);
        st.fill = t.dark;
        st.outline = Rgba{1, 1, 1, 1};
        st.outlineWidth = 2;
        drawText(cr, p["text"], w / 2, h / 2 - 2, st, w * 0.85);
    } else if (kind == "dots") {
        for (int i = 0; i < 8; ++i) {
            setSource(cr, t.light, 0.85);
            // Each dot sits in the middle of an eighth of the width: 160 wide puts them at 10, 30
            // and so on to 150, with half a gap at both ends.
            cairo_arc(cr, w * (i + 0.5) / 8, h / 2, h * 0.3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (kind == "dot") {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * M_PI);
        gradientFill(cr, 0, h, t.light, t.base);
    } else if (kind == "frozen") {
        // Deep ice, so that the white digits on it stay readable; frost gathers along the rim.
        roundedRect(cr, 0, 0, w - 2, h - 2, 12);
        gradientFill(cr, 0, h, Rgba{0.3, 0.56, 0.84, 1}, Rgba{0.1, 0.28, 0.55, 1});
        Rng rng(seed);
        for (int i = 0; i < 24; ++i) {
            const double along = rng.uniform(), r = rng.range(1.5, 3.5);
            // Frost alternates between the top and the bottom edge, 12 specks on each.
            const bool top = i % 2 == 0;
            setSource(cr, Rgba{0.92, 0.97, 1, rng.range(0.5, 0.9)});
            // The centres run from 8 to w - 10, so they keep 8 pixels from both ends of a body
            // that is w - 2 wide.
            cairo_arc(cr, 8 + along * (w - 18), top ? rng.range(4, 8) : h - 2 - rng.range(4, 8), r, 0,
                      2 * M_PI);
            cairo_fill(cr);
        }
        roundedRect(cr, 0, 0, w - 2, h - 2, 12);
        setSource(cr, t.name == "steampunk" ? t.accent : Rgba{0.9, 0.97, 1, 1});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else if (kind == "check") {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
        setSource(cr, Rgba{0.15, 0.65, 0.25, 1});
        cairo_fill(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, w * 0.13);
        setSource(cr, Rgba{1, 1, 1, 1});
        cairo_move_to(cr, w * 0.27, h * 0.52);
        cairo_line_to(cr, w * 0.44, h * 0.7);
        cairo_line_to(cr, w * 0.74, h * 0.32);
        cairo_stroke(cr);
    } else if (kind == "lens") {
        // The ring spans the picture: its band runs from 0.41 to 0.49 of the width from the centre
        // (the play screen lays the enlarged picture under the band's middle).
        const double outer = w * 0.49, inner = w * 0.41;
        cairo_arc(cr, w / 2, h / 2, outer, 0, 2 * M_PI);
        // Runs backwards so that the middle stays transparent. The line joining the two circles is
        // covered in both directions and encloses nothing.
        cairo_arc_negative(cr, w / 2, h / 2, inner, 2 * M_PI, 0);
        gradientFill(cr, 0, h, t.name == "steampunk" ? t.accent : Rgba{0.85, 0.9, 0.95, 1},
                     shade(t.base, 0.8));
        setSource(cr, shade(t.dark, 0.8), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, w / 2, h / 2, outer - 1, 0, 2 * M_PI);
        cairo_stroke(cr);
        setSource(cr, Rgba{1, 1, 1, 0.5});
        cairo_arc(cr, w / 2, h / 2, inner, 0, 2 * M_PI);
        cairo_stroke(cr);
    } else if (kind == "star") {
        star(cr, t, w, h, p.at("variant"));
    } else if (kind == "glyph") {
        if (p.value("plate", false)) plate(cr, t, 0, 0, w, h, std::min(w, h) * 0.2, true);
        // On a plate the glyph is smaller, so that it keeps clear of the border.
        double s = std::min(w, h) * (p.value("plate", false) ? 0.62 : 0.9);
        drawEmoji(cr, parseCodepoint(p["glyph"]), w / 2, h / 2, s, s);
    } else if (kind == "glyph_text") {
        drawEmoji(cr, parseCodepoint(p["glyph"]), h * 0.4, h / 2, h * 0.6, h * 0.6);
        TextStyle body = titleStyle(t, std::min(22.0, h * 0.16));
        body.shadow = Rgba{0, 0, 0, 0.8};
        body.shadowOffset = 2;
        double tw = w - h * 0.85;
        // Centre the wrapped block vertically beside the glyph: measure it on a scratch surface first.
        Surface probe = makeSurface(1, 1);
        Context pc = makeContext(probe);
        // Nothing needs to show on the one-pixel surface; just the returned height counts. Text,
        // width and style must match those of the real call below, or the block would be centred
        // by the wrong height.
        double used = drawWrapped(pc.get(), p["text"], 0, 0, tw, body);
        drawWrapped(cr, p["text"], h * 0.8, (h - used) / 2 - body.size * 0.2, tw, body);
    } else if (kind == "porthole_back") {
        portholeBack(cr, t, p);
    } else if (kind == "porthole_bezel") {
        portholeBezel(cr, t, p);
    } else if (kind == "porthole_sign") {
        portholeSign(cr, t, p);
    } else if (kind == "bar") {
        cairo_rectangle(cr, 0, 0, w, h);
        gradientFill(cr, 0, h, shade(t.base, 1.1), t.dark);
        setSource(cr, t.name == "steampunk" ? t.accent : t.light);
        cairo_rectangle(cr, 0, 0, w, 4);
        cairo_fill(cr);
    } else if (kind == "progress") {
        roundedRect(cr, 0, 0, w, h, h / 2);
        setSource(cr, Rgba{0, 0, 0, 0.45});
        cairo_fill(cr);
        // The bar lies 3 pixels inside its track, and its end radius is smaller by the same 3 so
        // that the gap stays even round the ends. The height must be more than 6.
        roundedRect(cr, 3, 3, w - 6, h - 6, h / 2 - 3);
        gradientFill(cr, 0, h, shade(t.accent, 1.2), shade(t.accent, 0.7));
    } else if (kind == "help") {
        plate(cr, t, 0, 0, w, h, 24, false, true);
        TextStyle head = titleStyle(t, 30);
        drawText(cr, "How to play", w / 2, 34, head);
        struct Step {
            uint32_t glyph;
            const char* text;
        };
        const Step steps[] = {{0x1F50D, "Find the objects shown in the list and tap them in the picture."},
                              {0x23F1, "Be quick: quick finds raise your combo, and time left adds a bonus."},
                              {0x1F4A1, "Stuck? Use a hint or a power-up: Freeze, Reveal or Locate."},
                              {0x1F3C6, "Bonus levels hide the letters of a secret word."}};
        TextStyle body;
        body.face = t.font == FontFace::SerifBold ? FontFace::Serif : FontFace::Sans;
        body.size = 21;
        body.fill = Rgba{1, 1, 1, 1};
        // The limit is the number of entries in `steps` and has to change with it. Rows start at
        // 70, 145, 220 and 295; the last glyph reaches down to 349, so the entry's height must
        // allow for that.
        for (int i = 0; i < 4; ++i) {
            double y = 70 + i * 75;
            drawEmoji(cr, steps[i].glyph, 50, y + 28, 52, 52);
            drawWrapped(cr, steps[i].text, 92, y, w - 120, body);
        }
    } else if (kind == "credits") {
        creditsText(cr, t, p);
    } else if (kind == "credits_window" || kind == "credits_frame") {
        creditsWindow(cr, t, p, kind == "credits_frame");
    } else if (kind == "title_plate") {
        // "lightIn" lists the themes that get the light plate; without the field the plate is dark
        // in each of them.
        const auto light = p.value("lightIn", json::array());
        plate(cr, t, 0, 0, w, h, std::min(24.0, std::min(w, h) * 0.2),
              std::find(light.begin(), light.end(), t.name) != light.end());
    } else if (kind == "portrait") {
        plate(cr, t, 0, 0, w, h, 20, true);
        // The clip keeps the background and the glyph inside the rounded window, which stands 12
        // pixels in from the body's sides. The restore lifts it, so the badge and the name below
        // are not cut.
        cairo_save(cr);
        roundedRect(cr, 12, 12, w - 27, h - 70, 14);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        gradientFill(cr, 0, h, shade(t.light, 1.1), t.base);
        drawEmoji(cr, parseCodepoint(p["glyph"]), w / 2, h * 0.4, w * 0.78, h * 0.62);
        cairo_restore(cr);
        drawEmoji(cr, parseCodepoint(p["badge"]), w - 42, h - 92, 44, 44, 10);
        TextStyle st = titleStyle(t, 22);
        st.fill = t.dark;
        st.outline = Rgba{1, 1, 1, 0.9};
        st.outlineWidth = 2;
        // Full transparency switches off the shadow that titleStyle sets.
        st.shadow.a = 0;
        drawText(cr, p["name"], w / 2, h - 34, st, w - 30);
    } else if (kind == "book") {
        Rgba c = parseColour(p.at("color"));
        setSource(cr, Rgba{0, 0, 0, 0.35});
        roundedRect(cr, 10, 10, w - 10, h - 10, 10);
        cairo_fill(cr);
        roundedRect(cr, 0, 0, w - 10, h - 10, 10);
        gradientFill(cr, 0, h, shade(c, 1.3), shade(c, 0.7));
        setSource(cr, shade(c, 0.5));
        // The spine: a darker strip 22 pixels wide along the left side of the cover.
        cairo_rectangle(cr, 0, 0, 22, h - 10);
        cairo_fill(cr);
        setSource(cr, Rgba{0.95, 0.8, 0.4, 1});
        cairo_set_line_width(cr, 3);
        roundedRect(cr, 34, 14, w - 58, h - 38, 6);
        cairo_stroke(cr);
        // The shift of 6 centres the glyph on the cover without its spine: for a width of 200 the
        // cover runs from 22 to 190, with its middle at 106. The title below uses the same shift.
        drawEmoji(cr, parseCodepoint(p["glyph"]), w / 2 + 6, h * 0.58, w * 0.5, w * 0.5);
        TextStyle st = titleStyle(t, 30);
        st.face = FontFace::SerifBold;
        st.fill = Rgba{0.98, 0.88, 0.55, 1};
        st.outline = Rgba{0.2, 0.1, 0, 1};
        std::string title = p["text"];
        auto space = title.find(' ');
        // As on the porthole sign, the split is at the first space, and whatever follows it goes
        // on the second line.
        if (space == std::string::npos) {
            drawText(cr, title, w / 2 + 6, h * 0.2, st, w - 80);
        } else {
            drawText(cr, title.substr(0, space), w / 2 + 6, h * 0.15, st, w - 80);
            drawText(cr, title.substr(space + 1), w / 2 + 6, h * 0.28, st, w - 80);
        }
    } else if (kind == "ninepatch") {
        // Corners and edges carry the decoration; the centre (25, 60, 600 x 280) is plain so it stretches
        // cleanly. The list it holds stands on a well of its own.
        roundedRect(cr, 0, 0, w, h, 22);
        gradientFill(cr, 0, h, shade(t.base, 1.1), t.dark);
        cairo_rectangle(cr, 0, 0, w, 56);
        setSource(cr, shade(t.base, 1.3), 0.0);
        cairo_fill(cr);
        // The header band ends at 56, just above the stretched centre that begins at 60, and the
        // corner radius of 22 fits within the fixed 25 pixels at the side, so neither is
        // distorted.
        roundedRect(cr, 0, 0, w, 56, 22);
        gradientFill(cr, 0, 56, shade(t.base, 1.4), shade(t.base, 0.9));
        roundedRect(cr, 0, 0, w, h, 22);
        setSource(cr, t.name == "steampunk" ? t.accent : t.light);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    } else if (kind == "well") {
        listWell(cr, t, w, h);
    } else if (kind == "close") {
        closeCross(cr, t, w, h, p.value("pressed", false));
    } else if (kind == "button") {
        // The nested pairs become a JSON object, so a single picture can be drawn by the same code
        // as the buttons of the sheets.
        json b = {{"label", p.at("text")}, {"shape", "pill"}};
        button(cr, t, b, w, h, p.value("pressed", false));
    } else if (kind == "coins") {
        Rng rng(seed);
        for (int i = 0; i < 14; ++i) {
            double s = rng.range(50, 80);
            // Half the coin's size is kept free at the sides and the bottom, which holds an
            // untilted coin inside the picture; the centres start 35 % down, so the coins gather
            // in the lower part.
            drawEmoji(cr, 0x1FA99, rng.range(s / 2, w - s / 2), rng.range(h * 0.35, h - s / 2), s, s,
                      rng.range(-30, 30));
        }
    } else if (kind == "bubble") {
        talkBubble(cr, p);
    } else {
        // A misspelt or new kind stops the run instead of leaving an empty picture.
        throw std::runtime_error("unknown picture kind " + kind);
    }
}

// Draws an entry on a surface of its own size and saves it. The inner block ends the context's
// life before the surface is written.
void drawTo(const Theme& t, const json& p, const std::string& path) {
    Surface s = makeSurface(p.at("w"), p.at("h"));
    {
        Context cr = makeContext(s);
        picture(cr.get(), t, p);
    }
    writePng(s.get(), path);
}

// Draws the states of each listed button as separate sprites and packs them into one sheet with
// its XML.
void buttonSheet(const Theme& t, const json& list, const std::string& base, const std::string& stem) {
    SheetBuilder sheet;
    const int margin = 4; // transparent border, trimmed away in the atlas
    for (const auto& b : list) {
        std::vector<std::string> names;
        // "frames" names the sprites outright; without it a button called "play" gives "play_up"
        // and "play_down".
        if (b.contains("frames"))
            names = b["frames"].get<std::vector<std::string>>();
        else
            names = {b["name"].get<std::string>() + "_up", b["name"].get<std::string>() + "_down"};
        int w = b.at("w"), h = b.at("h");
        for (size_t i = 0; i < names.size(); ++i) {
            // The margin catches what reaches past the button's box: a pressed plate shifted by 3
            // has a shadow ending at h + 4, the last row of the 4-pixel border. A button of 100 x
            // 50 gets a surface of 108 x 58.
            Surface s = makeSurface(w + 2 * margin, h + 2 * margin);
            {
                Context cr = makeContext(s);
                cairo_translate(cr.get(), margin, margin);
                // The second name is the pressed state; the first and any after the second are
                // drawn at rest.
                button(cr.get(), t, b, w, h, i == 1);
            }
            sheet.add(names[i], s);
        }
    }
    sheet.write(base + stem + ".png", base + stem + ".xml", stem + ".png");
}

// Makes a sheet of the ten digits and the colon, each sprite named by its own character. Every
// glyph is centred in a cell of 44 x 60, and the bold sans face is used whatever the theme's font.
void digitSheet(const Theme& t, const std::string& base, const std::string& stem, const Rgba& fill,
                const Rgba& outline) {
    SheetBuilder sheet;
    const std::string glyphs = "0123456789:";
    for (char c : glyphs) {
        Surface s = makeSurface(44, 60);
        {
            Context cr = makeContext(s);
            TextStyle st = titleStyle(t, 50);
            st.face = FontFace::SansBold;
            st.fill = fill;
            st.outline = outline;
            st.outlineWidth = 3;
            drawText(cr.get(), std::string(1, c), 22, 30, st);
        }
        sheet.add(std::string(1, c), s);
    }
    sheet.write(base + stem + ".png", base + stem + ".xml", stem + ".png");
}

} // namespace

// Writes a theme's whole skin below outDir/skins. The theme is loaded before anything is drawn, so
// an unknown name throws with no picture written.
void generateTheme(const std::string& sourceDir, const std::string& outDir, const std::string& themeName) {
    json ui = loadUi(sourceDir);
    Theme t = loadTheme(ui, themeName);
    const std::string base = outDir + "/skins/" + themeName + "/";
    for (const auto& p : ui.at("pictures")) {
        // A picture may differ by theme: the theme's own entry overrides the shared fields.
        json spec = p;
        // Fields are replaced at the top level: a shared w of 100 and h of 40 with a theme's own w
        // of 120 give 120 x 40, while a nested object is replaced whole. "file" is read
        // afterwards, so a theme can also change the file name.
        if (p.contains(themeName)) spec.update(p.at(themeName));
        drawTo(t, spec, base + spec.at("file").get<std::string>());
    }
    buttonSheet(t, ui.at("buttons"), base + "sheets/", "buttons");
    buttonSheet(t, ui.at("popupButtons"), base + "sheets/", "popups_buttons");
    bool steam = themeName == "steampunk";
    digitSheet(t, base + "sheets/", "letters_blue_large",
               steam ? Rgba{0.95, 0.82, 0.5, 1} : Rgba{0.55, 0.9, 1, 1},
               steam ? Rgba{0.2, 0.1, 0, 1} : Rgba{0.02, 0.2, 0.35, 1});
    digitSheet(t, base + "sheets/", "numbers_red", Rgba{1, 0.3, 0.25, 1}, Rgba{0.3, 0, 0, 1});
}

// Writes the rewards pictures once, into a folder that does not depend on a theme; there are no
// overrides by theme here.
void generateRewardsArt(const std::string& sourceDir, const std::string& outDir) {
    json ui = loadUi(sourceDir);
    for (const auto& p : ui.at("rewards")) {
        // Each picture may name its palette, which is looked up among the themes, so the default
        // "rewards" must be an entry there too. The palette's name also picks the look:
        // "steampunk" brings the brass borders and rivets.
        Theme t = loadTheme(ui, p.value("palette", "rewards"));
        drawTo(t, p, outDir + "/incentives/" + p.at("file").get<std::string>());
    }
}

} // namespace assetgen
