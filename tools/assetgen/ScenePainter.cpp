/*
 * Paints a scene onto a cairo context from a JSON list of layers. paintScene takes the layers in
 * order, so later ones cover earlier ones, and the type string of each layer picks the function
 * that draws it. Those functions read their geometry and colours from the layer object through a
 * few small helpers, and keep no state of their own between calls. Randomness comes from a
 * generator derived from the scene seed and handed to the painters that need it. Cairo settings a
 * painter leaves behind are undone after its layer.
 */
#include "ScenePainter.h"

#include "Canvas.h"
#include "Rng.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

using nlohmann::json;

// Top-left corner and size, with y growing downwards as in cairo's default space. Several painters
// draw outside this area on purpose, for legs, poles, overhangs or shadows.
struct Box {
    double x, y, w, h;
};
// Reads the layer's "rect" as [x, y, width, height]. The key is required: at() throws when it is
// absent.
Box box(const json& l) {
    const auto& r = l.at("rect");
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}
// For colours a layer must supply; a missing key throws instead of falling back to a default.
Rgba col(const json& l, const char* key) {
    return parseColour(l.at(key).get<std::string>());
}
// For optional numbers. The contains() test has to come first, because operator[] on a const json
// object must not be used with a key that isn't there.
double num(const json& l, const char* key, double def) {
    return l.contains(key) ? l[key].get<double>() : def;
}

// Fills a box with a top-to-bottom gradient. Each stop is a pair of offset and colour, where 0 is
// the top edge of the box and 1 the bottom edge.
void linear(cairo_t* cr, Box b, const json& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    for (const auto& s : stops) {
        Rgba c = parseColour(s[1].get<std::string>());
        cairo_pattern_add_color_stop_rgba(p, s[0].get<double>(), c.r, c.g, c.b, c.a);
    }
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so this only gives up ours.
    cairo_pattern_destroy(p);
}

// Only sets the source and draws nothing: the caller builds a path and fills it, and must not set
// another source in between. The gradient is tied to the box, not to the path. A path that reaches
// above or below the box gets the plain end colours there, since cairo pads gradients by default.
void verticalShade(cairo_t* cr, Box b, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // Dropping our reference here is fine because the context holds one until its source is
    // replaced.
    cairo_pattern_destroy(p);
}

// Lays boards side by side across the box, each with its own random tone, three grain lines and a
// dark seam. "dir" set to "v" stands the boards upright; any other value lays them flat. "plank"
// is the loop step, so it must be greater than 0.
void planks(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    Rgba c = col(l, "color");
    double p = num(l, "plank", 40);
    bool vertical = l.value("dir", "h") == "v";
    bool logs = l.value("logs", false);
    double extent = vertical ? b.w : b.h;
    for (double o = 0; o < extent; o += p) {
        Rgba pc = shade(c, rng.range(0.85, 1.12));
        // The last board is cut to what is left of the box. A height of 100 with planks of 40
        // gives boards of 40, 40 and 20.
        Box pb = vertical ? Box{b.x + o, b.y, std::min(p, b.w - o), b.h}
                          : Box{b.x, b.y + o, b.w, std::min(p, b.h - o)};
        if (logs) {
            // Round logs: a highlight through the middle of each.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, pb.y, 0, pb.y + pb.h);
            // The gradient puts its highlight at 0.4, a little above the middle, and the darker
            // tone at both edges, which makes the flat strip look round.
            Rgba hi = shade(pc, 1.25), lo = shade(pc, 0.55);
            cairo_pattern_add_color_stop_rgb(g, 0, lo.r, lo.g, lo.b);
            cairo_pattern_add_color_stop_rgb(g, 0.4, hi.r, hi.g, hi.b);
            cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
            cairo_set_source(cr, g);
            cairo_rectangle(cr, pb.x, pb.y, pb.w, pb.h);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        } else {
            setSource(cr, pc);
            cairo_rectangle(cr, pb.x, pb.y, pb.w, pb.h);
            cairo_fill(cr);
        }
        // Grain lines.
        setSource(cr, shade(pc, 0.8), 0.5);
        cairo_set_line_width(cr, 1);
        for (int k = 0; k < 3; ++k) {
            // A grain line starts and ends at the same offset across the board. Only its two
            // control points are jittered, so it bows but stays close to its track.
            double off = rng.range(0.2, 0.8);
            if (vertical) {
                cairo_move_to(cr, pb.x + pb.w * off, pb.y);
                cairo_curve_to(cr, pb.x + pb.w * off + rng.range(-6, 6), pb.y + pb.h * 0.3,
                               pb.x + pb.w * off + rng.range(-6, 6), pb.y + pb.h * 0.7, pb.x + pb.w * off,
                               pb.y + pb.h);
            } else {
                cairo_move_to(cr, pb.x, pb.y + pb.h * off);
                cairo_curve_to(cr, pb.x + pb.w * 0.3, pb.y + pb.h * off + rng.range(-4, 4), pb.x + pb.w * 0.7,
                               pb.y + pb.h * off + rng.range(-4, 4), pb.x + pb.w, pb.y + pb.h * off);
            }
            cairo_stroke(cr);
        }
        // The seam is drawn after the grain so that it stays unbroken. It is shaded from the base
        // colour and not from the board's own tone, so all seams match.
        setSource(cr, shade(c, 0.45), 0.9);
        cairo_set_line_width(cr, 2);
        if (vertical) {
            cairo_move_to(cr, pb.x + 1, pb.y);
            cairo_line_to(cr, pb.x + 1, pb.y + pb.h);
        } else {
            cairo_move_to(cr, pb.x, pb.y + 1);
            cairo_line_to(cr, pb.x + pb.w, pb.y + 1);
        }
        cairo_stroke(cr);
    }
}

// Draws a chequered floor in three passes: squares with a small glint each, then the joints over
// them. "size" is the step of every loop here and must be greater than 0.
void tiles(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c1 = col(l, "color"), c2 = col(l, "color2");
    double s = num(l, "size", 48);
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    // Tiles are always painted whole, so the clip is what trims the last row and column when the
    // size does not divide the box evenly.
    cairo_clip(cr);
    int row = 0;
    for (double y = b.y; y < b.y + b.h; y += s, ++row) {
        int colI = 0;
        for (double x = b.x; x < b.x + b.w; x += s, ++colI) {
            // An even sum takes the second colour, so the top-left tile is color2 and its
            // neighbours are color.
            setSource(cr, ((row + colI) % 2) ? c1 : c2);
            cairo_rectangle(cr, x, y, s, s);
            cairo_fill(cr);
            setSource(cr, Rgba{1, 1, 1, 0.18});
            cairo_rectangle(cr, x + 3, y + 3, s * 0.4, 3);
            cairo_fill(cr);
        }
    }
    setSource(cr, shade(c1, 0.6), 0.6);
    cairo_set_line_width(cr, 2);
    // The joints are gathered into one path and stroked once. Since their colour is set with 0.6,
    // separate strokes would build up where lines cross.
    for (double y = b.y; y <= b.y + b.h; y += s) {
        cairo_move_to(cr, b.x, y);
        cairo_line_to(cr, b.x + b.w, y);
    }
    for (double x = b.x; x <= b.x + b.w; x += s) {
        cairo_move_to(cr, x, b.y);
        cairo_line_to(cr, x, b.y + b.h);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Floods the box with mortar first, then lays bricks 4 units smaller than their 64 by 28 grid
// cell, so the mortar shows through as the joints.
void bricks(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    Rgba c = col(l, "color"), m = col(l, "mortar");
    setSource(cr, m);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    double bw = 64, bh = 28;
    int row = 0;
    for (double y = b.y; y < b.y + b.h; y += bh, ++row) {
        // Odd rows start half a brick to the left, which gives the running bond: row 0 begins at
        // b.x, row 1 at b.x - 32, row 2 at b.x again.
        for (double x = b.x - (row % 2) * bw / 2; x < b.x + b.w; x += bw) {
            setSource(cr, shade(c, rng.range(0.8, 1.15)));
            cairo_rectangle(cr, x + 2, y + 2, bw - 4, bh - 4);
            cairo_fill(cr);
        }
    }
}

// Works from back to front: drop shadow, sky, view, then frame, bars and sill. The frame has to
// come after the view, as it covers the edges of what was painted behind it.
void window(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    Rgba frame = col(l, "frame");
    const auto& sky = l.at("sky");
    setSource(cr, shade(frame, 0.5), 0.5);
    cairo_rectangle(cr, b.x + 8, b.y + 10, b.w, b.h);
    cairo_fill(cr);
    // "sky" holds two colours, the top one first.
    verticalShade(cr, b, parseColour(sky[0]), parseColour(sky[1]));
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    if (l.value("snow", false)) {
        // Snowy peaks beyond the glass.
        setSource(cr, Rgba{0.92, 0.95, 1, 1});
        // The outline runs along the bottom corners and through peaks at 0.35 and 0.3 of the
        // height. cairo_fill closes the open path by itself.
        cairo_move_to(cr, b.x, b.y + b.h);
        cairo_line_to(cr, b.x + b.w * 0.3, b.y + b.h * 0.35);
        cairo_line_to(cr, b.x + b.w * 0.55, b.y + b.h * 0.7);
        cairo_line_to(cr, b.x + b.w * 0.8, b.y + b.h * 0.3);
        cairo_line_to(cr, b.x + b.w, b.y + b.h * 0.6);
        cairo_line_to(cr, b.x + b.w, b.y + b.h);
        cairo_fill(cr);
    } else {
        setSource(cr, Rgba{1, 1, 1, 0.8});
        for (int i = 0; i < 3; ++i) {
            // Each cloud is three overlapping discs 16 apart, the middle one raised by 8. The
            // position is drawn once per cloud, so its discs stay together.
            double cx = b.x + rng.range(0.15, 0.85) * b.w, cy = b.y + rng.range(0.2, 0.6) * b.h;
            for (int k = 0; k < 3; ++k) {
                cairo_arc(cr, cx + k * 16, cy + (k == 1 ? -8 : 0), 14, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
    }
    // "panes" is [columns, rows]. The loops below start at 1 because the outer edges belong to the
    // frame: 3 columns give bars at one and two thirds of the width, and 1 column gives none.
    int cols = l.at("panes")[0], rows = l.at("panes")[1];
    setSource(cr, frame);
    cairo_set_line_width(cr, 12);
    // A stroke is centred on its path, so this 12-wide frame lies 6 inside the box and 6 outside
    // it.
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    for (int i = 1; i < cols; ++i) {
        cairo_move_to(cr, b.x + b.w * i / cols, b.y);
        cairo_line_to(cr, b.x + b.w * i / cols, b.y + b.h);
    }
    for (int i = 1; i < rows; ++i) {
        cairo_move_to(cr, b.x, b.y + b.h * i / rows);
        cairo_line_to(cr, b.x + b.w, b.y + b.h * i / rows);
    }
    cairo_stroke(cr);
    setSource(cr, shade(frame, 0.8));
    // The sill hangs below the box and sticks out 14 on either side.
    cairo_rectangle(cr, b.x - 14, b.y + b.h, b.w + 28, 14);
    cairo_fill(cr);
}

// Draws a round window from a centre and radius instead of a rect. The glass and its glint come
// first so that the ring can cover the rim of the glass.
void porthole(cairo_t* cr, const json& l) {
    double x = l.at("x"), y = l.at("y"), r = l.at("r");
    const auto& sky = l.at("sky");
    // The gradient needs a box, so the square around the circle stands in for it; the sky then
    // runs from the very top of the disc to the very bottom.
    verticalShade(cr, Box{x - r, y - r, 2 * r, 2 * r}, parseColour(sky[0]), parseColour(sky[1]));
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    setSource(cr, Rgba{1, 1, 1, 0.25});
    cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.35, 0, 2 * M_PI);
    cairo_fill(cr);
    Rgba f = col(l, "frame");
    setSource(cr, f);
    // The ring is centred on the radius: with r = 100 it is 20 wide and covers 90 to 110. The
    // eight studs below sit on that centre line, 45 degrees apart.
    cairo_set_line_width(cr, r * 0.2);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    setSource(cr, shade(f, 1.3));
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        cairo_arc(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.05, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Fans five wedges of light out from one point. They fade from "alpha" at the source to nothing at
// "length", so no hard far edge shows.
void rays(cairo_t* cr, const json& l) {
    double x = l.at("x"), y = l.at("y"), spread = num(l, "spread", 0.8), len = num(l, "length", 700);
    Rgba c = col(l, "color");
    double alpha = num(l, "alpha", 0.15);
    for (int i = 0; i < 5; ++i) {
        // Angles grow from the x axis towards positive y, so pi/2 points straight down. Each wedge
        // fills half of its fifth of the spread: with 0.8 the wedges start 0.16 radians apart and
        // are 0.08 wide, leaving equal gaps of dark between them.
        double a0 = M_PI / 2 - spread / 2 + spread * i / 5.0, a1 = a0 + spread / 10;
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, len);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(a0) * len, y + std::sin(a0) * len);
        cairo_line_to(cr, x + std::cos(a1) * len, y + std::sin(a1) * len);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// Two slanted braces and a cross beam. Only the width of the canvas matters; heights are fixed.
// The braces start and end 20 outside the canvas so that their cut ends are out of sight.
void beams(cairo_t* cr, const json& l, int w) {
    Rgba c = col(l, "color");
    setSource(cr, c);
    cairo_set_line_width(cr, 34);
    cairo_move_to(cr, -20, 260);
    cairo_line_to(cr, w * 0.32, -20);
    cairo_move_to(cr, w + 20, 260);
    cairo_line_to(cr, w * 0.68, -20);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 40, w, 26);
    cairo_fill(cr);
    setSource(cr, shade(c, 1.4), 0.4);
    cairo_rectangle(cr, 0, 40, w, 4);
    cairo_fill(cr);
}

// The rect is the board alone. The shadow and the two brackets are drawn below it, the brackets
// reaching down 30, so leave that room in the layout.
void shelf(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color");
    setSource(cr, Rgba{0, 0, 0, 0.3});
    cairo_rectangle(cr, b.x + 6, b.y + b.h, b.w - 6, 14);
    cairo_fill(cr);
    verticalShade(cr, b, shade(c, 1.3), shade(c, 0.8));
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    setSource(cr, shade(c, 0.7));
    // Each bracket is 10 wide and stands 20 in from its end of the board.
    cairo_rectangle(cr, b.x + 20, b.y + b.h, 10, 30);
    cairo_rectangle(cr, b.x + b.w - 30, b.y + b.h, 10, 30);
    cairo_fill(cr);
}

// Fills a dark case row by row with random book spines, then draws the case frame last so that it
// covers the ends of the shelf boards.
void bookshelf(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    Rgba c = col(l, "color");
    int rows = l.value("rows", 4);
    setSource(cr, shade(c, 0.6));
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    // The random index below is 0 to 7 inclusive, so it must change along with the length of this
    // table.
    const char* spines[] = {"#7a2a22", "#2a4a6a", "#3a6a3a", "#8a6a2a",
                            "#5a2a5a", "#a0521e", "#2a2a3a", "#6a6a5a"};
    double rh = b.h / rows;
    for (int r = 0; r < rows; ++r) {
        // Books stand on base, which leaves 14 at the foot of the row for the shelf board. With a
        // height of 400 and 4 rows, a row is 100 tall, base is 86 down, and books of 45 to 80 stay
        // clear of the board above.
        double y0 = b.y + r * rh, base = y0 + rh - 14;
        // No step in the loop header: the body advances x by a gap or by a book. No book starts
        // within 40 of the right edge, and since a book is at most 26 wide it ends at least 14
        // short of it, clear of the frame's 9 inner units.
        for (double x = b.x + 16; x < b.x + b.w - 40;) {
            // Both sizes are drawn before the gap test, so a gap uses them up as well. Changing
            // that order would change every book that follows.
            double bw = rng.range(12, 26), bh = rng.range(rh * 0.45, rh * 0.8);
            if (rng.uniform() < 0.1) {
                x += rng.range(30, 90); // a gap where something can stand
                continue;
            }
            Rgba sc = shade(parseColour(spines[rng.integer(0, 7)]), rng.range(0.8, 1.2));
            cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + bw, 0);
            Rgba hi = shade(sc, 1.3);
            cairo_pattern_add_color_stop_rgb(p, 0, sc.r, sc.g, sc.b);
            cairo_pattern_add_color_stop_rgb(p, 0.4, hi.r, hi.g, hi.b);
            // This stop scales the channels directly to darken the right-hand side, which with the
            // highlight at 0.4 gives the spine its curve.
            cairo_pattern_add_color_stop_rgb(p, 1, sc.r * 0.7, sc.g * 0.7, sc.b * 0.7);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, x, base - bh, bw, bh);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            setSource(cr, Rgba{0.85, 0.7, 0.35, 0.8});
            // Two gilt bands, near the head and the foot of the spine. Both rectangles go into one
            // path and are filled together.
            cairo_rectangle(cr, x + 2, base - bh + 8, bw - 4, 3);
            cairo_rectangle(cr, x + 2, base - 14, bw - 4, 3);
            cairo_fill(cr);
            x += bw + 1;
        }
        verticalShade(cr, Box{b.x, base, b.w, 14}, shade(c, 1.3), shade(c, 0.8));
        cairo_rectangle(cr, b.x, base, b.w, 14);
        cairo_fill(cr);
    }
    // The stroke is 18 wide and centred on the box, so 9 of it falls inside and 9 outside.
    setSource(cr, c);
    cairo_set_line_width(cr, 18);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_stroke(cr);
}

// Paints the body, then the doors, and the worktop last so that it lies over the upper edge of the
// body.
void counter(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    Rgba c = col(l, "color"), top = col(l, "top");
    verticalShade(cr, b, c, shade(c, 0.6));
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    // Cupboard doors.
    int doors = std::max(1, static_cast<int>(b.w / 170));
    // Doors are about 170 wide or more, and there is at least one, so this never divides by 0. A
    // counter of 400 gets 2 doors of 200; one of 100 gets a single door of 100.
    double dw = b.w / doors;
    for (int i = 0; i < doors; ++i) {
        setSource(cr, shade(c, 0.75), 0.8);
        cairo_set_line_width(cr, 3);
        // The panel starts 34 down, which keeps it clear of the 22-high worktop.
        roundedRect(cr, b.x + i * dw + 12, b.y + 34, dw - 24, b.h - 50, 6);
        cairo_stroke(cr);
        setSource(cr, shade(top, rng.range(0.9, 1.1)));
        cairo_arc(cr, b.x + i * dw + dw / 2, b.y + 60, 5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    verticalShade(cr, Box{b.x, b.y, b.w, 22}, shade(top, 1.15), shade(top, 0.85));
    // The worktop overhangs the body by 6 at each end.
    cairo_rectangle(cr, b.x - 6, b.y, b.w + 12, 22);
    cairo_fill(cr);
}

// Draws an ellipse that fills the box, with three smaller outlines inside it.
void rug(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color"), c2 = col(l, "color2");
    // Scaling a unit circle is how cairo gets an ellipse. The path is kept across cairo_restore,
    // as it is not part of the saved state, while the scale is dropped before anything is drawn.
    cairo_save(cr);
    cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
    cairo_scale(cr, b.w / 2, b.h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setSource(cr, c);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
    for (double k : {0.85, 0.6, 0.35}) {
        cairo_save(cr);
        cairo_scale(cr, b.w / 2 * k, b.h / 2 * k);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Restoring before the stroke matters: the pen is shaped by the scale in force when
        // stroking, so under the squashed scale the line would be stretched and uneven instead of
        // 5 wide all round.
        cairo_restore(cr);
        setSource(cr, c2, 0.8);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The rect is the table top alone; the legs go 150 below it.
void table(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color");
    setSource(cr, shade(c, 0.6));
    cairo_rectangle(cr, b.x + 20, b.y + b.h, 22, 150);
    cairo_rectangle(cr, b.x + b.w - 42, b.y + b.h, 22, 150);
    cairo_fill(cr);
    verticalShade(cr, b, shade(c, 1.25), shade(c, 0.8));
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
}

// Draws a halo and a disc, and for the moon two darker spots on top.
void sun(cairo_t* cr, const json& l, bool moon) {
    double x = l.at("x"), y = l.at("y"), r = l.at("r");
    Rgba c = col(l, "color");
    // The halo fades from half the radius out to three times the radius. At the rim of the disc it
    // is a fifth of the way along, so its alpha there is 0.4, and the disc hides the stronger
    // part.
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, r * 0.5, x, y, r * 3);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.5);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r * 3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setSource(cr, c);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    if (moon) {
        setSource(cr, shade(c, 0.85));
        cairo_arc(cr, x - r * 0.3, y + r * 0.2, r * 0.18, 0, 2 * M_PI);
        cairo_arc(cr, x + r * 0.35, y - r * 0.25, r * 0.12, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Fills everything from a wavy ridge down to the bottom of the canvas, so hills further away must
// come earlier in the layer list.
void hills(cairo_t* cr, const json& l, int w, int h, Rng& rng) {
    double y = l.at("y"), amp = num(l, "amp", 40);
    Rgba c = col(l, "color");
    // Random phases shift the two waves, so layers of hills get different ridges even when their
    // settings are equal.
    double p1 = rng.range(0, 6), p2 = rng.range(0, 6);
    cairo_move_to(cr, 0, h);
    // The weights 0.6 and 0.4 add up to 1, so the waves swing by at most amp either way, and the
    // extra amp lifts them all above the base line. With y = 300 and amp = 40 the ridge stays
    // between 220 and 300.
    for (int x = 0; x <= w; x += 8)
        cairo_line_to(cr, x,
                      y - amp * (0.6 * std::sin(x / 160.0 + p1) + 0.4 * std::sin(x / 57.0 + p2)) - amp);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setSource(cr, c);
    cairo_fill(cr);
}

// color2 is the tone at the horizon and color the one at the bottom edge.
void sea(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    Rgba c = col(l, "color"), c2 = col(l, "color2");
    verticalShade(cr, b, c2, c);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    setSource(cr, Rgba{1, 1, 1, 0.35});
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < 60; ++i) {
        // The 8 and 16 keep the start of each wavelet at least 8 away from the top and bottom of
        // the water.
        double x = b.x + rng.uniform() * b.w, y = b.y + 8 + rng.uniform() * (b.h - 16),
               len = rng.range(14, 40);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len / 3, y - 4, x + 2 * len / 3, y - 4, x + len, y);
        cairo_stroke(cr);
    }
}

// Spreads the posts over the full canvas width, not over a rect.
void posts(cairo_t* cr, const json& l, int w) {
    double y = l.at("y");
    int n = l.at("count");
    Rgba c = col(l, "color");
    for (int i = 0; i < n; ++i) {
        // Each post stands in the middle of its equal share of the width: 4 posts on 1000 stand at
        // 125, 375, 625 and 875.
        double x = (i + 0.5) * w / n;
        // y is the line the post stands at: it rises 70 above and goes 20 below it.
        verticalShade(cr, Box{x - 14, y - 70, 28, 90}, shade(c, 1.2), shade(c, 0.6));
        roundedRect(cr, x - 14, y - 70, 28, 90, 8);
        cairo_fill(cr);
    }
}

// Draws a lattice of bars and slanted streaks of light without filling the glass, so earlier
// layers show through. "size" is the loop step and must be greater than 0.
void panes(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color");
    double s = num(l, "size", 128);
    setSource(cr, c, 0.8);
    cairo_set_line_width(cr, num(l, "width", 6));
    // The test includes the far edge, so the lattice is closed there when the size divides the box
    // evenly.
    for (double x = b.x; x <= b.x + b.w; x += s) {
        cairo_move_to(cr, x, b.y);
        cairo_line_to(cr, x, b.y + b.h);
    }
    for (double y = b.y; y <= b.y + b.h; y += s) {
        cairo_move_to(cr, b.x, y);
        cairo_line_to(cr, b.x + b.w, y);
    }
    cairo_stroke(cr);
    setSource(cr, Rgba{1, 1, 1, 0.15});
    for (double x = b.x; x < b.x + b.w; x += s) {
        // One streak per column, a quarter of a pane wide, leaning to the left on its way down.
        // The whole set is filled in one go after the loop.
        cairo_move_to(cr, x + s * 0.2, b.y);
        cairo_line_to(cr, x + s * 0.45, b.y);
        cairo_line_to(cr, x + s * 0.1, b.y + b.h);
        cairo_line_to(cr, x - s * 0.15, b.y + b.h);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

// Builds a row of houses from left to right until the canvas width is covered. y is the ground
// line.
void houses(cairo_t* cr, const json& l, int w, Rng& rng) {
    double base = l.at("y");
    const char* walls[] = {"#e8c8a0", "#d8a080", "#c8d0d8", "#f0e0b0", "#b8c8a8"};
    // Starting at -20 lets the left edge of the canvas cut into the first house, so the street
    // seems to go on.
    for (double x = -20; x < w;) {
        double hw = rng.range(110, 170), hh = rng.range(150, 250);
        // The range 0 to 4 is inclusive and must match the five wall colours.
        Rgba wc = parseColour(walls[rng.integer(0, 4)]);
        setSource(cr, wc);
        cairo_rectangle(cr, x, base - hh, hw, hh);
        cairo_fill(cr);
        setSource(cr, parseColour("#8a3a2a"));
        cairo_move_to(cr, x - 8, base - hh);
        cairo_line_to(cr, x + hw / 2, base - hh - rng.range(40, 70));
        cairo_line_to(cr, x + hw + 8, base - hh);
        cairo_close_path(cr);
        cairo_fill(cr);
        setSource(cr, parseColour("#4a5a7a"));
        // Windows are 24 by 30 on a grid of 44 by 50. The limits keep them at least 10 above the
        // ground and 6 from the right wall. A house of 110 by 150 gets two columns, at 16 and 60,
        // and two rows, at 20 and 70 below the eaves.
        for (double wy = base - hh + 20; wy < base - 40; wy += 50)
            for (double wx = x + 16; wx < x + hw - 30; wx += 44) {
                cairo_rectangle(cr, wx, wy, 24, 30);
                cairo_fill(cr);
            }
        // The next house may overlap this one by up to 10 or leave a gap of up to 6. The narrowest
        // house is 110, so x always moves forward.
        x += hw + rng.range(-10, 6);
    }
}

// The rect is the cloth; two poles go down 260 below it and are drawn first, behind the stripes.
void awning(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color"), c2 = col(l, "color2");
    int n = l.at("stripes");
    double sw = b.w / n;
    setSource(cr, shade(c, 0.5));
    cairo_rectangle(cr, b.x + 8, b.y + b.h, 10, 260);
    cairo_rectangle(cr, b.x + b.w - 18, b.y + b.h, 10, 260);
    cairo_fill(cr);
    for (int i = 0; i < n; ++i) {
        setSource(cr, i % 2 ? c2 : c);
        cairo_move_to(cr, b.x + i * sw, b.y);
        cairo_line_to(cr, b.x + (i + 1) * sw, b.y);
        cairo_line_to(cr, b.x + (i + 1) * sw, b.y + b.h);
        // The arc runs backwards from angle 0 through -pi/2, which is upwards here, so the lower
        // edge of each stripe is an arch that cuts sw / 2 into the cloth and leaves points between
        // stripes.
        cairo_arc_negative(cr, b.x + (i + 0.5) * sw, b.y + b.h, sw / 2, 0, M_PI);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// Paints a dark bed and then rows of oval stones over it; each row starts at a random shift of up
// to 20 to the left, so the joints do not line up.
void cobbles(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    Rgba c = col(l, "color");
    setSource(cr, shade(c, 0.6));
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    for (double y = b.y; y < b.y + b.h; y += 26)
        for (double x = b.x - rng.range(0, 20); x < b.x + b.w; x += 38) {
            setSource(cr, shade(c, rng.range(0.8, 1.2)));
            cairo_save(cr);
            cairo_translate(cr, x + 18, y + 12);
            // Stones are 34 by 22 on a spacing of 38 by 26, which leaves joints of 4. As in the
            // rug, the scale is undone before the fill and the path stays.
            cairo_scale(cr, 17, 11);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_fill(cr);
        }
}

// Punches a grid of dots 24 apart, starting 14 in from the corner, and draws the border last so
// that it covers dots that touch the edge.
void pegboard(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color");
    setSource(cr, c);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    setSource(cr, shade(c, 0.55));
    for (double y = b.y + 14; y < b.y + b.h; y += 24)
        for (double x = b.x + 14; x < b.x + b.w; x += 24) {
            cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    cairo_set_line_width(cr, 8);
    setSource(cr, shade(c, 0.7));
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_stroke(cr);
}

// Builds the toothed outline and the hole as one path, then fills it with a radial gradient whose
// bright point lies up and to the left.
void gear(cairo_t* cr, const json& l) {
    double x = l.at("x"), y = l.at("y"), r = l.at("r");
    int teeth = l.value("teeth", 12);
    Rgba c = col(l, "color");
    // With an empty path the first cairo_line_to below acts as a move, so the outline begins on
    // the first tooth.
    cairo_new_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * M_PI / (teeth * 4);
        // Each tooth takes four points, two on the full radius and two at 0.86 of it. With 12
        // teeth that is 48 points, 7.5 degrees apart.
        double rr = (i % 4 < 2) ? r : r * 0.86;
        cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    }
    cairo_close_path(cr);
    // Without a new sub-path, cairo would join the outline to the start of the arc with a line.
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the outline. Under cairo's default winding rule the
    // two cancel out, so the centre stays unfilled; an arc in the same direction would be filled
    // over.
    cairo_arc_negative(cr, x, y, r * 0.3, 2 * M_PI, 0);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
    Rgba hi = shade(c, 1.35), lo = shade(c, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setSource(cr, shade(c, 0.5), 0.7);
    cairo_set_line_width(cr, 4);
    cairo_arc(cr, x, y, r * 0.6, 0, 2 * M_PI);
    cairo_stroke(cr);
}

// A spoked wheel with a plain rim: turning machinery that no one takes for a toothed gear.
void flywheel(cairo_t* cr, const json& l) {
    double x = l.at("x"), y = l.at("y"), r = l.at("r");
    Rgba c = col(l, "color");
    Rgba hi = shade(c, 1.3), lo = shade(c, 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setSource(cr, lo);
    cairo_set_line_width(cr, r * 0.09);
    // The spokes run from 0.18 to 0.86 of the radius. Their round ends are hidden later by the
    // hub, which reaches 0.2, and by the rim, which covers 0.82 to 0.98. The 0.2 radians turn the
    // wheel a little off the axes.
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3 + 0.2;
        cairo_move_to(cr, x + r * 0.18 * std::cos(a), y + r * 0.18 * std::sin(a));
        cairo_line_to(cr, x + r * 0.86 * std::cos(a), y + r * 0.86 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, r * 0.16);
    // Rim and hub use the same gradient, so the light falls across the wheel as a whole. That is
    // why the pattern is released only after both are drawn.
    cairo_arc(cr, x, y, r * 0.9, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, r * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setSource(cr, shade(c, 0.4), 0.8);
    cairo_arc(cr, x, y, r * 0.07, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Draws shadow, disc, rim, hour marks and two fixed hands, each over the one before.
void clockface(cairo_t* cr, const json& l) {
    double x = l.at("x"), y = l.at("y"), r = l.at("r");
    Rgba c = col(l, "color");
    bool back = l.value("back", false); // seen from inside the tower: numerals mirrored as dark shapes
    setSource(cr, Rgba{0, 0, 0, 0.35});
    cairo_arc(cr, x + 6, y + 8, r + 10, 0, 2 * M_PI);
    cairo_fill(cr);
    // The back view differs only in this call; the marks and hands below are drawn the same for
    // both sides.
    setSource(cr, back ? shade(c, 0.9) : c, back ? 0.85 : 1.0);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    setSource(cr, parseColour("#3a2a1a"));
    cairo_set_line_width(cr, r * 0.06);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Every third mark is twice as thick. Cairo reads the line width when it strokes, so each
        // mark needs its own stroke inside the loop.
        cairo_set_line_width(cr, i % 3 == 0 ? r * 0.05 : r * 0.025);
        cairo_move_to(cr, x + std::cos(a) * r * 0.78, y + std::sin(a) * r * 0.78);
        cairo_line_to(cr, x + std::cos(a) * r * 0.92, y + std::sin(a) * r * 0.92);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.05);
    cairo_move_to(cr, x, y);
    // The first hand is about 0.49 of the radius long and points right and up; the second is about
    // 0.71 long and stands a little left of upright.
    cairo_line_to(cr, x + r * 0.45, y - r * 0.2);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - r * 0.1, y - r * 0.7);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Splits the box into equal bays, each a round-headed window with a stone surround and glazing
// bars. A bay must be wider than 40 for an opening to remain between its margins of 20.
void arches(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color"), glass = col(l, "glass");
    int n = l.at("count");
    double aw = b.w / n;
    for (int i = 0; i < n; ++i) {
        double x = b.x + i * aw;
        verticalShade(cr, Box{x, b.y, aw, b.h}, shade(glass, 1.1), shade(glass, 0.6));
        cairo_move_to(cr, x + 20, b.y + b.h);
        cairo_line_to(cr, x + 20, b.y + aw / 2);
        // From pi to 2 pi the arc passes over the top. For a bay 200 wide the radius is 80 and the
        // centre lies 100 down, so the crown is 20 below the top of the box.
        cairo_arc(cr, x + aw / 2, b.y + aw / 2, aw / 2 - 20, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + aw - 20, b.y + b.h);
        cairo_close_path(cr);
        // The preserve variant keeps the path so that the surround can be stroked along the same
        // outline.
        cairo_fill_preserve(cr);
        setSource(cr, c);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        setSource(cr, c, 0.7);
        cairo_set_line_width(cr, 4);
        // Quarter steps across the opening give three bars. In a bay of 200 they stand at 60, 100
        // and 140, and 180 is left out because it is the side of the opening.
        for (double gx = x + 20 + (aw - 40) / 4; gx < x + aw - 20; gx += (aw - 40) / 4) {
            cairo_move_to(cr, gx, b.y + 40);
            cairo_line_to(cr, gx, b.y + b.h);
        }
        cairo_stroke(cr);
    }
}

// Hangs lamps at even distances over the full canvas width, spaced in the same way as the posts.
void lamps(cairo_t* cr, const json& l, int w) {
    double y = l.at("y");
    int n = l.at("count");
    Rgba c = col(l, "color");
    for (int i = 0; i < n; ++i) {
        double x = (i + 0.5) * w / n;
        setSource(cr, parseColour("#2a2a2a"));
        cairo_set_line_width(cr, 3);
        // The cord always starts at the top of the canvas and ends at y. The bulb is centred 14
        // lower with a radius of 12, so it begins just below the cord.
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, y);
        cairo_stroke(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y + 14, 4, x, y + 14, 90);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y + 14, 90, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        setSource(cr, c);
        cairo_arc(cr, x, y + 14, 12, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Shades the shaft from side to side, brightest at 0.4, to make it look round. The pedestal reuses
// this function, so changes here show there too.
void column(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color");
    cairo_pattern_t* p = cairo_pattern_create_linear(b.x, 0, b.x + b.w, 0);
    Rgba lo = shade(c, 0.7), hi = shade(c, 1.1);
    cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(p, 0.4, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setSource(cr, shade(c, 0.6), 0.6);
    cairo_set_line_width(cr, 2);
    // Four grooves divide the shaft into fifths. They stop 30 short of each end, where the two
    // slabs go.
    for (int i = 1; i < 5; ++i) {
        cairo_move_to(cr, b.x + b.w * i / 5, b.y + 30);
        cairo_line_to(cr, b.x + b.w * i / 5, b.y + b.h - 30);
    }
    cairo_stroke(cr);
    setSource(cr, c);
    cairo_rectangle(cr, b.x - 12, b.y + b.h - 30, b.w + 24, 30);
    cairo_rectangle(cr, b.x - 12, b.y, b.w + 24, 30);
    cairo_fill(cr);
}

// The rect is the outer edge of the frame; the picture inside begins 16 further in on every side.
void frame(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color"), inner = col(l, "inner");
    setSource(cr, Rgba{0, 0, 0, 0.3});
    cairo_rectangle(cr, b.x + 6, b.y + 8, b.w, b.h);
    cairo_fill(cr);
    setSource(cr, c);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    verticalShade(cr, b, shade(inner, 1.3), shade(inner, 0.7));
    cairo_rectangle(cr, b.x + 16, b.y + 16, b.w - 32, b.h - 32);
    cairo_fill(cr);
    setSource(cr, shade(inner, 0.5), 0.8);
    // The ridge starts and ends in the lower corners of the picture, so the simple landscape never
    // runs over the frame.
    cairo_move_to(cr, b.x + 16, b.y + b.h - 16);
    cairo_line_to(cr, b.x + b.w * 0.4, b.y + b.h * 0.45);
    cairo_line_to(cr, b.x + b.w * 0.6, b.y + b.h * 0.65);
    cairo_line_to(cr, b.x + b.w * 0.75, b.y + b.h * 0.5);
    cairo_line_to(cr, b.x + b.w - 16, b.y + b.h - 16);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The rect is the stand only. A glass case 150 high is added above it, so leave that space free in
// the layout.
void pedestal(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color");
    column(cr, l);
    setSource(cr, Rgba{0.8, 0.9, 1.0, 0.18});
    // The case is 6 wider than the stand on each side, and the top slab of the column 12, so the
    // case rests within the slab.
    cairo_rectangle(cr, b.x - 6, b.y - 150, b.w + 12, 150);
    cairo_fill(cr);
    setSource(cr, shade(c, 1.2), 0.7);
    cairo_set_line_width(cr, 3);
    cairo_rectangle(cr, b.x - 6, b.y - 150, b.w + 12, 150);
    cairo_stroke(cr);
}

// The body is an arch whose half circle takes up w / 2 of the height, so the box should be at
// least that tall.
void oven(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color"), fire = col(l, "fire");
    setSource(cr, c);
    cairo_move_to(cr, b.x, b.y + b.h);
    cairo_line_to(cr, b.x, b.y + b.w / 2);
    cairo_arc(cr, b.x + b.w / 2, b.y + b.w / 2, b.w / 2, M_PI, 2 * M_PI);
    cairo_line_to(cr, b.x + b.w, b.y + b.h);
    cairo_close_path(cr);
    cairo_fill(cr);
    double cx = b.x + b.w / 2, cy = b.y + b.h * 0.7;
    // The glow reaches 0.4 of the width but the mouth only 0.3, so the darkest tone is not reached
    // along the arch.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 10, cx, cy, b.w * 0.4);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.6);
    // The outer tone uses just the red and green of "fire", both reduced, and no blue.
    cairo_pattern_add_color_stop_rgb(p, 1, fire.r * 0.6, fire.g * 0.3, 0);
    cairo_set_source(cr, p);
    cairo_move_to(cr, b.x + b.w * 0.2, b.y + b.h * 0.92);
    cairo_line_to(cr, b.x + b.w * 0.2, cy);
    // The arch has a radius of 0.3 of the width around the middle, so it meets the straight sides
    // at 0.2 and 0.8 exactly.
    cairo_arc(cr, cx, cy, b.w * 0.3, M_PI, 2 * M_PI);
    cairo_line_to(cr, b.x + b.w * 0.8, b.y + b.h * 0.92);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Scatters "count" dots over the box, with random size and opacity so that they do not look
// equally bright.
void stars(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    int n = l.at("count");
    for (int i = 0; i < n; ++i) {
        double x = b.x + rng.uniform() * b.w, y = b.y + rng.uniform() * b.h, r = rng.range(0.6, 2.2);
        setSource(cr, Rgba{1, 1, 0.95, rng.range(0.4, 1.0)});
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void trees(cairo_t* cr, const json& l, int w, Rng& rng) {
    double base = l.at("y");
    int n = l.at("count");
    Rgba c = col(l, "color");
    for (int i = 0; i < n; ++i) {
        // Each tree stays within the middle 80% of its own share of the width, which looks
        // irregular but prevents bunching. With 5 trees on 1000 the first stands between 20 and
        // 180.
        double x = (i + rng.range(0.1, 0.9)) * w / n, h = rng.range(220, 380);
        setSource(cr, shade(c, rng.range(0.8, 1.3)));
        for (int k = 0; k < 4; ++k) {
            // Tiers start 0.2 of the height apart and are 0.32 tall, so each overlaps the next.
            // The half widths grow from 40 to 118, and the lowest tier ends 0.08 of the height
            // above the ground line.
            double ty = base - h + k * h * 0.2, tw = 40 + k * 26;
            cairo_move_to(cr, x, ty);
            cairo_line_to(cr, x - tw, ty + h * 0.32);
            cairo_line_to(cr, x + tw, ty + h * 0.32);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, x - 8, base - 30, 16, 40);
        cairo_fill(cr);
    }
}

void glow(cairo_t* cr, const json& l) {
    double x = l.at("x"), y = l.at("y"), r = l.at("r");
    Rgba c = col(l, "color");
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, num(l, "alpha", 0.2));
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    // Painting the whole surface is enough: past the radius the gradient goes on with its last
    // stop, which is fully transparent.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Draws the dome wall with a slit 500 wide in its middle, whatever the size of the box, so the box
// should be wider than that.
void dome(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color"), sky = col(l, "sky");
    setSource(cr, c);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    // The open slit of the dome shows the sky.
    setSource(cr, sky);
    cairo_rectangle(cr, b.x + b.w / 2 - 250, b.y, 500, b.h * 0.75);
    cairo_fill(cr);
    setSource(cr, shade(c, 0.7));
    cairo_set_line_width(cr, 6);
    for (int i = 1; i < 8; ++i) {
        double x = b.x + b.w * i / 8;
        cairo_move_to(cr, x, b.y);
        cairo_curve_to(cr, x, b.y + b.h * 0.5, x + (x - b.w / 2) * 0.1, b.y + b.h, x, b.y + b.h);
    }
    cairo_stroke(cr);
    setSource(cr, shade(c, 1.3));
    cairo_set_line_width(cr, 12);
    // The outline starts 10 above the slit. At 12 wide, its top edge then lies entirely above the
    // box and its lower edge still follows the foot of the slit.
    cairo_rectangle(cr, b.x + b.w / 2 - 250, b.y - 10, 500, b.h * 0.75 + 10);
    cairo_stroke(cr);
}

// A warm glow, then six nested glass rings, then the mount below them.
void lens(cairo_t* cr, const json& l) {
    double x = l.at("x"), y = l.at("y"), r = l.at("r");
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r * 1.8);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.6, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 6; ++i) {
        // For r = 100 the radii are 100, 85, 70, 55, 40 and 25. The discs are translucent and lie
        // on top of each other, so the glass gets denser towards the centre.
        double rr = r * (1 - i * 0.15);
        setSource(cr, Rgba{0.9, 0.95, 1.0, 0.12 + i * 0.04});
        cairo_arc(cr, x, y, rr, 0, 2 * M_PI);
        cairo_fill(cr);
        setSource(cr, Rgba{0.6, 0.5, 0.3, 0.6});
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, x, y, rr, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    setSource(cr, parseColour("#5a4a30"));
    cairo_rectangle(cr, x - r * 0.9, y + r, r * 1.8, 40);
    cairo_fill(cr);
}

// The hull is a tilted four-sided shape inside the box, but the mast rises half the box height
// above it.
void wreck(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color");
    setSource(cr, c, 0.85);
    cairo_move_to(cr, b.x, b.y + b.h * 0.35);
    cairo_line_to(cr, b.x + b.w, b.y + b.h * 0.2);
    cairo_line_to(cr, b.x + b.w * 0.85, b.y + b.h);
    cairo_line_to(cr, b.x + b.w * 0.12, b.y + b.h);
    cairo_close_path(cr);
    cairo_fill(cr);
    setSource(cr, shade(c, 0.7), 0.9);
    cairo_set_line_width(cr, 4);
    for (int i = 1; i < 6; ++i) {
        // The seams begin with the slant of the deck and level out lower down: the first drops
        // from 0.47 to 0.34 of the height across the hull, the last only from 0.95 to 0.90.
        cairo_move_to(cr, b.x + b.w * 0.05 * i, b.y + b.h * (0.35 + 0.12 * i));
        cairo_line_to(cr, b.x + b.w * (1 - 0.03 * i), b.y + b.h * (0.2 + 0.14 * i));
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 14);
    cairo_move_to(cr, b.x + b.w * 0.5, b.y + b.h * 0.3);
    cairo_line_to(cr, b.x + b.w * 0.35, b.y - b.h * 0.5);
    cairo_stroke(cr);
    setSource(cr, parseColour("#0e3a5a"));
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, b.x + b.w * (0.3 + i * 0.2), b.y + b.h * 0.55, 16, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void sand(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    Rgba c = col(l, "color");
    cairo_move_to(cr, b.x, b.y + 30);
    // The crest swings by 16 around b.y + 20, so the sand begins between 4 and 36 below the top of
    // the box.
    for (double x = b.x; x <= b.x + b.w; x += 16)
        cairo_line_to(cr, x, b.y + 20 + 16 * std::sin(x / 90.0));
    cairo_line_to(cr, b.x + b.w, b.y + b.h);
    cairo_line_to(cr, b.x, b.y + b.h);
    cairo_close_path(cr);
    // Setting the source leaves the current path alone, so it can be done between building the
    // outline and filling it.
    verticalShade(cr, b, shade(c, 1.05), shade(c, 0.75));
    cairo_fill(cr);
    for (int i = 0; i < 300; ++i) {
        setSource(cr, shade(c, rng.range(0.6, 1.2)), 0.6);
        // Grains start 40 down, below the lowest point of the crest, so none float above the sand.
        // The box must be taller than 40 for this.
        cairo_arc(cr, b.x + rng.uniform() * b.w, b.y + 40 + rng.uniform() * (b.h - 40), rng.range(1, 2.5), 0,
                  2 * M_PI);
        cairo_fill(cr);
    }
}

// Each bubble is a thin ring with a small glint up and to the left, both scaled from the same
// random radius.
void bubbles(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    int n = l.at("count");
    for (int i = 0; i < n; ++i) {
        double x = b.x + rng.uniform() * b.w, y = b.y + rng.uniform() * b.h, r = rng.range(3, 11);
        setSource(cr, Rgba{1, 1, 1, 0.45});
        cairo_set_line_width(cr, 1.5);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_stroke(cr);
        setSource(cr, Rgba{1, 1, 1, 0.6});
        cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.25, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Scatters "count" white flakes over the box; opacity and radius vary per flake.
void snow(cairo_t* cr, const json& l, Rng& rng) {
    Box b = box(l);
    int n = l.at("count");
    for (int i = 0; i < n; ++i) {
        setSource(cr, Rgba{1, 1, 1, rng.range(0.5, 0.95)});
        cairo_arc(cr, b.x + rng.uniform() * b.w, b.y + rng.uniform() * b.h, rng.range(1.5, 4), 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Eight triangles share the top centre of the box and split its base evenly, taking the two
// colours in turn. The flagpole stands 50 above the box.
void tent(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color"), c2 = col(l, "color2");
    int n = 8;
    double top = b.y, base = b.y + b.h, cx = b.x + b.w / 2;
    for (int i = 0; i < n; ++i) {
        setSource(cr, i % 2 ? c2 : c);
        cairo_move_to(cr, cx, top);
        cairo_line_to(cr, b.x + b.w * i / n, base);
        cairo_line_to(cr, b.x + b.w * (i + 1) / n, base);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    setSource(cr, Rgba{0.1, 0.02, 0.05, 0.85});
    // The doorway has a fixed size of 120 by 170, so it suits boxes clearly taller than that.
    cairo_move_to(cr, cx - 60, base);
    cairo_line_to(cr, cx, base - 170);
    cairo_line_to(cr, cx + 60, base);
    cairo_close_path(cr);
    cairo_fill(cr);
    setSource(cr, parseColour("#f0c040"));
    cairo_move_to(cr, cx, top);
    cairo_line_to(cr, cx, top - 50);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, top - 50);
    cairo_line_to(cr, cx + 40, top - 40);
    cairo_line_to(cr, cx, top - 30);
    cairo_fill(cr);
}

// Draws a hanging cord between (x0, y0) and (x1, y0), then the bulbs with their halos. y1 controls
// how low it all hangs.
void lights(cairo_t* cr, const json& l) {
    double x0 = l.at("x0"), x1 = l.at("x1"), y0 = l.at("y0"), y1 = l.at("y1");
    int n = l.at("count");
    const char* cs[] = {"#ffd040", "#ff6060", "#60d0ff", "#90ff80", "#ff90f0"};
    setSource(cr, parseColour("#2a2a2a"));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + (x1 - x0) / 3, y1 + 30, x0 + 2 * (x1 - x0) / 3, y1 + 30, x1, y0);
    cairo_stroke(cr);
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        double x = x0 + (x1 - x0) * t;
        // 4t(1 - t) is 0 at both ends and 1 in the middle. With 5 bulbs, t is 0.1, 0.3, 0.5, 0.7
        // and 0.9 and the factor 0.36, 0.84, 1, 0.84 and 0.36, so the middle bulb is at y1 + 22.
        double y = y0 + (y1 + 22 - y0) * 4 * t * (1 - t);
        // The colours repeat after five bulbs, so the 5 must match the table above.
        Rgba c = parseColour(cs[i % 5]);
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 1, x, y, 26);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, 26, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        setSource(cr, c);
        cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Builds the chimney breast with brick outlines, then the dark opening, the fire in it and finally
// the mantel.
void fireplace(cairo_t* cr, const json& l) {
    Box b = box(l);
    Rgba c = col(l, "color"), fire = col(l, "fire");
    setSource(cr, c);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    setSource(cr, shade(c, 0.7));
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    // The clip trims the bricks that run past the right and bottom edges. It has to be lifted
    // again before the mantel, which is 20 wider than the box on each side.
    cairo_clip(cr);
    for (double y = b.y; y < b.y + b.h; y += 30)
        for (double x = b.x + ((int)((y - b.y) / 30) % 2) * 25; x < b.x + b.w; x += 50) {
            cairo_rectangle(cr, x + 2, y + 2, 46, 26);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    cairo_restore(cr);
    double ix = b.x + b.w * 0.18, iw = b.w * 0.64, iy = b.y + b.h * 0.4, ih = b.h * 0.6;
    setSource(cr, Rgba{0.08, 0.05, 0.04, 1});
    cairo_rectangle(cr, ix, iy, iw, ih);
    cairo_fill(cr);
    // The fire is centred on the floor of the opening and fades out at the opening's full height,
    // so the dark back shows again at the top.
    cairo_pattern_t* p = cairo_pattern_create_radial(ix + iw / 2, iy + ih, 10, ix + iw / 2, iy + ih, ih);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.5, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, fire.r, fire.g, fire.b, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, fire.r, fire.g * 0.3, 0, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, ix, iy, iw, ih);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setSource(cr, parseColour("#5a3a22"));
    cairo_rectangle(cr, b.x - 20, b.y - 20, b.w + 40, 28);
    cairo_fill(cr);
}

// Leaves the middle clear and darkens outwards. On 1000 by 600 nothing changes within 270 of the
// centre, and full strength would come at 750. The corners lie 583 out, about 65% of the way, so a
// strength of 0.4 gives roughly 0.26 there.
void vignette(cairo_t* cr, int w, int h, double strength) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.45, w / 2.0, h / 2.0, w * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

} // namespace

// Layers are required to have a "type". An unknown one throws, and by then the layers before it
// have already been painted.
void paintScene(cairo_t* cr, int w, int h, const json& layers, unsigned seed) {
    Rng rng(seed);
    for (const auto& l : layers) {
        const std::string type = l.at("type");
        // Every layer takes exactly one number from the scene generator, whether it needs
        // randomness or not. A painter can therefore draw more or fewer random values without
        // changing other layers, but adding or removing a layer alters those after it. The
        // optional "seed" varies one layer alone.
        Rng lr(rng.next() + l.value("seed", 0));
        // Keeps clips, transforms, line caps and sources from leaking into the next layer. The
        // current path is not covered by this, so painters should end with a fill or stroke that
        // uses it up.
        cairo_save(cr);
        if (type == "gradient")
            linear(cr, box(l), l.at("stops"));
        else if (type == "planks")
            planks(cr, l, lr);
        else if (type == "tiles")
            tiles(cr, l);
        else if (type == "bricks")
            bricks(cr, l, lr);
        else if (type == "window")
            window(cr, l, lr);
        else if (type == "porthole")
            porthole(cr, l);
        else if (type == "rays")
            rays(cr, l);
        else if (type == "beams")
            beams(cr, l, w);
        else if (type == "shelf")
            shelf(cr, l);
        else if (type == "bookshelf")
            bookshelf(cr, l, lr);
        else if (type == "counter")
            counter(cr, l, lr);
        else if (type == "rug")
            rug(cr, l);
        else if (type == "table")
            table(cr, l);
        else if (type == "sun")
            sun(cr, l, false);
        else if (type == "moon")
            sun(cr, l, true);
        else if (type == "hills")
            hills(cr, l, w, h, lr);
        else if (type == "sea")
            sea(cr, l, lr);
        else if (type == "posts")
            posts(cr, l, w);
        else if (type == "panes")
            panes(cr, l);
        else if (type == "houses")
            houses(cr, l, w, lr);
        else if (type == "awning")
            awning(cr, l);
        else if (type == "cobbles")
            cobbles(cr, l, lr);
        else if (type == "pegboard")
            pegboard(cr, l);
        else if (type == "gear")
            gear(cr, l);
        else if (type == "flywheel")
            flywheel(cr, l);
        else if (type == "clockface")
            clockface(cr, l);
        else if (type == "arches")
            arches(cr, l);
        else if (type == "lamps")
            lamps(cr, l, w);
        else if (type == "column")
            column(cr, l);
        else if (type == "frame")
            frame(cr, l);
        else if (type == "pedestal")
            pedestal(cr, l);
        else if (type == "oven")
            oven(cr, l);
        else if (type == "stars")
            stars(cr, l, lr);
        else if (type == "trees")
            trees(cr, l, w, lr);
        else if (type == "glow")
            glow(cr, l);
        else if (type == "dome")
            dome(cr, l);
        else if (type == "lens")
            lens(cr, l);
        else if (type == "wreck")
            wreck(cr, l);
        else if (type == "sand")
            sand(cr, l, lr);
        else if (type == "bubbles")
            bubbles(cr, l, lr);
        else if (type == "snow")
            snow(cr, l, lr);
        else if (type == "tent")
            tent(cr, l);
        else if (type == "lights")
            lights(cr, l);
        else if (type == "fireplace")
            fireplace(cr, l);
        else if (type == "rect") {
            Box b = box(l);
            setSource(cr, col(l, "color"));
            cairo_rectangle(cr, b.x, b.y, b.w, b.h);
            cairo_fill(cr);
        } else if (type == "glyph") {
            // The two extents passed on differ slightly: a size of 64 is handed over as 68 and 64.
            double size = l.at("size");
            drawEmoji(cr, parseCodepoint(l.at("cp")), l.at("x"), l.at("y"), size * 1.0625, size,
                      num(l, "rot", 0), num(l, "alpha", 1));
        } else if (type == "vignette")
            vignette(cr, w, h, num(l, "strength", 0.4));
        else
            throw std::runtime_error("unknown scene layer " + type);
        cairo_restore(cr);
    }
}

} // namespace assetgen
