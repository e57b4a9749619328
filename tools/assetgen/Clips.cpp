/*
 * Draws short animations frame by frame with cairo and packs each into a sheet, a PNG with an XML
 * beside it. Each clip is a function of its progress t, which animation() runs from 0 up to just
 * short of 1, on a fresh surface for each frame. Frames share no state, so a drawing must work out
 * its whole picture from t and the index. The glow and sparkle helpers are reused across the
 * clips, and the launch splash is a single still made from the logo drawing.
 */
#include "Clips.h"

#include "Atlas.h"
#include "Canvas.h"
#include "Rng.h"

#include <cmath>
#include <functional>

namespace assetgen {

namespace {

using FrameFn = std::function<void(cairo_t*, double t, int index)>;

// Calls fn once per frame and labels the results from 1, so "hint" with 24 frames gives hint0001
// to hint0024. Both files go into dir, but the sheet is told its picture's bare name, without the
// folder.
void animation(const std::string& dir, const std::string& name, int w, int h, int frames, const FrameFn& fn,
               bool trim = true) {
    SheetBuilder sheet;
    for (int i = 0; i < frames; ++i) {
        Surface s = makeSurface(w, h);
        {
            // The inner scope ends the context, and with it the drawing, before the surface goes
            // to the sheet.
            Context cr = makeContext(s);
            // Dividing by frames, not frames - 1, keeps t below 1: with 24 frames the last is
            // 23/24. A motion that closes at t = 1 therefore loops without showing its first
            // picture twice.
            fn(cr.get(), static_cast<double>(i) / frames, i);
        }
        char label[64];
        std::snprintf(label, sizeof label, "%s%04d", name.c_str(), i + 1);
        sheet.add(label, s, trim);
    }
    sheet.write(dir + name + ".png", dir + name + ".xml", name + ".png");
}

// The opacity comes from alpha, and c.a is ignored. Both stops have the same colour, so the glow
// fades out without shifting in hue.
void radialGlow(cairo_t* cr, double x, double y, double r, const Rgba& c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The colour tints the glow alone; the four-pointed star over it is white.
void sparkle(cairo_t* cr, double x, double y, double r, const Rgba& c, double alpha) {
    radialGlow(cr, x, y, r * 1.6, c, alpha * 0.5);
    starPath(cr, x, y, r, r * 0.22, 4, 0);
    setSource(cr, Rgba{1, 1, 1, alpha});
    cairo_fill(cr);
}

void hintFrame(cairo_t* cr, double t, int) {
    // A pulsing golden ring that draws the eye to the spot.
    double c = 72, pulse = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
    radialGlow(cr, c, c, 70, Rgba{1, 0.85, 0.3, 1}, 0.25 + 0.25 * pulse);
    for (int k = 0; k < 2; ++k) {
        // Two rings half a cycle apart grow from 30 to 66 while fading out. At t = 0.25 one has
        // radius 39 and opacity 0.75, the other 57 and 0.25. Each restarts when it is fully faded,
        // which hides the jump.
        double r = 30 + 36 * std::fmod(t + k * 0.5, 1.0);
        double a = 1 - std::fmod(t + k * 0.5, 1.0);
        setSource(cr, Rgba{1, 0.9, 0.4, a});
        cairo_set_line_width(cr, 5);
        cairo_arc(cr, c, c, r, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 4; ++i) {
        // Four sparkles a quarter turn apart make one full turn per cycle, so the loop closes.
        double a = t * 2 * M_PI + i * M_PI / 2;
        sparkle(cr, c + std::cos(a) * 52, c + std::sin(a) * 52, 9, Rgba{1, 1, 0.7, 1}, 0.9);
    }
}

void foundFrame(cairo_t* cr, double t, int) {
    // A burst of light and stars flying outward.
    double c = 100;
    // Fast at first, then slowing: at t = 0.5 the burst has already covered 0.875 of its way.
    double ease = 1 - std::pow(1 - t, 3);
    radialGlow(cr, c, c, 40 + 60 * ease, Rgba{1, 0.95, 0.6, 1}, 0.8 * (1 - t));
    setSource(cr, Rgba{1, 1, 0.85, 1 - t});
    cairo_set_line_width(cr, 4 * (1 - t) + 1);
    cairo_arc(cr, c, c, 20 + 75 * ease, 0, 2 * M_PI);
    cairo_stroke(cr);
    // Seeded afresh in each frame, so a star draws the same angle and distance every time and
    // flies straight; a generator kept across frames would make the stars jump about. The order of
    // the two draws below matters for the same reason.
    Rng rng(5);
    for (int i = 0; i < 10; ++i) {
        double a = i * 2 * M_PI / 10 + rng.range(-0.2, 0.2);
        double d = 20 + 70 * ease * rng.range(0.7, 1.0);
        double r = 10 * (1 - t) + 3;
        starPath(cr, c + std::cos(a) * d, c + std::sin(a) * d, r, r * 0.45, 5, t * 180);
        setSource(cr, (i % 2) ? Rgba{1, 0.85, 0.2, 1 - t * 0.8} : Rgba{1, 1, 1, 1 - t * 0.8});
        cairo_fill(cr);
    }
}

void starBurst(cairo_t* cr, double t, bool steam) {
    double c = 60;
    double grow = t < 0.4 ? t / 0.4 : 1.0;
    // The star overshoots and settles: it reaches 1.25 of its size at t = 0.4, is at 1.125 at 0.5
    // and rests at 1 from 0.6. At its peak the cog's radius is 44 * 1.25 = 55, still inside the
    // half width of 60.
    double scale = grow < 1 ? grow * 1.25 : 1.25 - 0.25 * std::min(1.0, (t - 0.4) / 0.2);
    radialGlow(cr, c, c, 58 * grow, steam ? Rgba{1, 0.7, 0.3, 1} : Rgba{1, 1, 0.6, 1}, 0.6 * (1 - t * 0.6));
    if (steam) {
        // A brass cog behind the star.
        cairo_new_path(cr);
        for (int k = 0; k < 48; ++k) {
            double a = k * 2 * M_PI / 48 + t;
            // Of each four points two lie on the outer radius and two on the inner, so 48 points
            // make 12 teeth. Adding t to the angle turns the cog slowly.
            double rr = ((k % 4) < 2 ? 44 : 38) * scale;
            cairo_line_to(cr, c + rr * std::cos(a), c + rr * std::sin(a));
        }
        cairo_close_path(cr);
        setSource(cr, Rgba{0.72, 0.5, 0.2, 1});
        cairo_fill(cr);
    }
    starPath(cr, c, c, 40 * scale, 19 * scale, 5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, c - 40, 0, c + 40);
    if (steam) {
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.9, 0.6);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.7, 0.45, 0.15);
    } else {
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.98, 0.6, 0.1);
    }
    cairo_set_source(cr, p);
    // Keeps the path, so that the stroke below outlines the same star.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setSource(cr, steam ? Rgba{0.3, 0.15, 0, 1} : Rgba{0.6, 0.3, 0, 1});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (t < 0.7)
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3 + 0.3, d = 30 + 30 * (t / 0.7);
            sparkle(cr, c + std::cos(a) * d, c + std::sin(a) * d, 7, Rgba{1, 1, 0.8, 1}, 1 - t / 0.7);
        }
}

void logoFrame(cairo_t* cr, double t, double w, double h, double size) {
    // The maker's mark: a lantern and the name, with a sheen passing over it.
    drawEmoji(cr, 0x1F3EE, h * 0.5, h * 0.5, h * 0.7, h * 0.7);
    TextStyle st;
    st.face = FontFace::SerifBold;
    st.size = size;
    st.fill = Rgba{1, 0.85, 0.45, 1};
    st.outline = Rgba{0.25, 0.12, 0.02, 1};
    st.outlineWidth = size * 0.06;
    // Centres the name between the lantern and the right edge. At 480 by 200 that is x = 335, with
    // at most 270 for the width.
    drawText(cr, "KIVORA", h * 0.95 + (w - h * 0.95) / 2, h * 0.5, st, w - h * 1.05);
    // The sheen starts and ends outside the picture: for w = 480 its centre runs from -144 to 624,
    // and the band reaches 30 to either side.
    double x = -w * 0.3 + t * w * 1.6;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - 30, 0, x + 30, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    // ATOP paints where something is already drawn, so on a clear surface the sheen touches the
    // lantern and letters but not the gaps.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The help screen's small scene: a finger travels to the teapot, taps it, and the teapot sparkles;
// its words in the theme's type.
void instructionFrame(cairo_t* cr, double t, bool steam) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 260);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.38, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.2, 0.1);
    roundedRect(cr, 0, 0, 400, 260, 18);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    setSource(cr, Rgba{0.4, 0.25, 0.12, 1});
    cairo_rectangle(cr, 0, 170, 400, 14);
    cairo_fill(cr);
    drawEmoji(cr, 0x1F4DA, 70, 140, 80, 70);
    drawEmoji(cr, 0x1F56F, 330, 135, 60, 70);
    // The clip's timetable: the finger travels until t = 0.45, presses until 0.55, and then the
    // teapot fades out by 0.85 as found goes from 0 to 1.
    double found = t > 0.55 ? std::min(1.0, (t - 0.55) / 0.3) : 0;
    if (found < 1) drawEmoji(cr, 0x1FAD6, 200, 140, 70, 66, 0, 1 - found);
    if (found > 0) {
        radialGlow(cr, 200, 140, 30 + 50 * found, Rgba{1, 0.9, 0.4, 1}, 0.8 * (1 - found));
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            sparkle(cr, 200 + std::cos(a) * 50 * found, 140 + std::sin(a) * 50 * found, 8, Rgba{1, 1, 0.7, 1},
                    1 - found);
        }
    }
    double move = std::min(1.0, t / 0.45);
    // Runs from (360, 250) to (210, 170). The hand's box is 70 high, so its top ends at y = 135,
    // over the teapot centred at (200, 140).
    double fx = 360 - 150 * move, fy = 250 - 80 * move;
    // The press: the hand dips 6 pixels. Of the 40 frames this catches indices 19 to 21.
    if (t > 0.45 && t < 0.55) fy += 6;
    drawEmoji(cr, 0x1F446, fx, fy, 70, 70);
    TextStyle st;
    st.face = steam ? FontFace::SerifBold : FontFace::SansBold;
    st.size = 22;
    st.fill = Rgba{1, 1, 1, 1};
    st.outline = Rgba{0, 0, 0, 0.8};
    st.outlineWidth = 2;
    drawText(cr, "Tap what you find!", 200, 30, st);
}

} // namespace

void generateEffects(const std::string& outDir) {
    const std::string dir = outDir + "/effects/";
    animation(dir, "hint", 144, 144, 24, [](cairo_t* cr, double t, int i) { hintFrame(cr, t, i); });
    animation(dir, "found", 200, 200, 20, [](cairo_t* cr, double t, int i) { foundFrame(cr, t, i); });
}

void generateClips(const std::string& outDir) {
    const std::string dir = outDir + "/clips/";
    animation(dir, "SplashLogo", 480, 200, 24, [](cairo_t* cr, double t, int) {
        double fade = std::min(1.0, t * 3);
        // The group lets the whole logo fade as one picture; fading each part alone would let the
        // outline show through the letters. Full opacity comes at frame index 8 of 24.
        cairo_push_group(cr);
        logoFrame(cr, t, 480, 200, 72);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, fade);
    });
    animation(dir, "PellLogo", 180, 72, 30,
              [](cairo_t* cr, double t, int) { logoFrame(cr, t, 180, 72, 30); });
    animation(dir, "LoadingAnimation", 96, 96, 12, [](cairo_t* cr, double, int i) {
        for (int k = 0; k < 12; ++k) {
            double a = k * M_PI / 6;
            // Adding 12 keeps the remainder from going negative. At i = 0 dot 11 is fully bright
            // and dot 0 is faintest at 0.15; each frame moves the bright head on by one dot, with
            // a tail fading behind it.
            double alpha = 0.15 + 0.85 * std::pow(((k - i + 12) % 12) / 11.0, 2);
            setSource(cr, Rgba{1, 0.9, 0.5, alpha});
            cairo_arc(cr, 48 + std::cos(a) * 34, 48 + std::sin(a) * 34, 7, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    });
    animation(
        dir, "InstructionAnimation", 400, 260, 40,
        [](cairo_t* cr, double t, int) { instructionFrame(cr, t, false); }, false);
    animation(
        dir, "InstructionAnimationSteampunk", 400, 260, 40,
        [](cairo_t* cr, double t, int) { instructionFrame(cr, t, true); }, false);
    animation(dir, "StarAnimation", 120, 120, 18,
              [](cairo_t* cr, double t, int) { starBurst(cr, t, false); });
    animation(dir, "StarAnimationSteampunk", 120, 120, 18,
              [](cairo_t* cr, double t, int) { starBurst(cr, t, true); });
    animation(dir, "IdlePuppy", 160, 160, 20, [](cairo_t* cr, double t, int) {
        double bob = std::sin(t * 2 * M_PI) * 6, tilt = std::sin(t * 2 * M_PI) * 5;
        setSource(cr, Rgba{0, 0, 0, 0.2});
        cairo_save(cr);
        cairo_translate(cr, 80, 150);
        cairo_scale(cr, 50 - bob, 8);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // The path keeps the shape it was given under the scaling, so the ellipse survives the
        // restore and can be filled afterwards.
        cairo_restore(cr);
        cairo_fill(cr);
        drawEmoji(cr, 0x1F436, 80, 76 + bob, 130, 130, tilt);
    });
    // The launch splash: one still picture for every screen shape.
    Surface s = makeSurface(1024, 600);
    {
        Context cr = makeContext(s);
        cairo_pattern_t* p = cairo_pattern_create_radial(512, 300, 50, 512, 300, 600);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.18, 0.12, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.02, 0.08);
        cairo_set_source(cr.get(), p);
        cairo_paint(cr.get());
        cairo_pattern_destroy(p);
        // Centres the 480 by 200 logo: (1024 - 480) / 2 = 272 and (600 - 200) / 2 = 200.
        cairo_translate(cr.get(), 272, 200);
        // At t = 1 the sheen has left the logo. This matters here because the background is
        // opaque, and ATOP would paint the band across it too.
        logoFrame(cr.get(), 1.0, 480, 200, 72);
    }
    writePng(s.get(), dir + "splash.png");
}

} // namespace assetgen
