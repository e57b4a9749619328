#pragma once
// Drawing helpers shared by every generator job: cairo surfaces, colours, emoji and text, file output.

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb" or "#rrggbbaa"; anything else is an error, since recipes are ours.
Rgba parseColour(const std::string& hex);
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba shade(const Rgba& c, double factor); // factor < 1 darkens, > 1 lightens
void setSource(cairo_t* cr, const Rgba& c, double alphaScale = 1.0);

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface makeSurface(int width, int height);
Context makeContext(const Surface& s);

// Fonts: one process-wide FreeType library with the emoji face and the DejaVu faces.
enum class FontFace { Sans, SansBold, Serif, SerifBold, Mono };
class Fonts {
public:
    static Fonts& instance();
    // The colour bitmap of one emoji (its only strike, 136 x 128), cached; throws when the font lacks it.
    cairo_surface_t* emoji(uint32_t codepoint);
    cairo_font_face_t* face(FontFace f);

private:
    Fonts();
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

uint32_t parseCodepoint(const std::string& hex);

// Draws an emoji centred at (cx, cy), fitted into a box of the given size after rotation (degrees).
void drawEmoji(cairo_t* cr, uint32_t cp, double cx, double cy, double boxW, double boxH,
               double rotationDeg = 0, double alpha = 1.0);
// Same, then washes it with an ambient colour so that it sits in the painted light of a scene.
void drawEmojiTinted(cairo_t* cr, uint32_t cp, double cx, double cy, double boxW, double boxH,
                     double rotationDeg, const Rgba& ambient, double amount);

struct TextStyle {
    FontFace face = FontFace::SansBold;
    double size = 32;
    Rgba fill{1, 1, 1, 1};
    Rgba outline{0, 0, 0, 0};
    double outlineWidth = 0;
    Rgba shadow{0, 0, 0, 0};
    double shadowOffset = 0;
};
// Text centred at (cx, cy) on its ink box; shrinks to fit maxWidth when given.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style,
              double maxWidth = 0);
// The words of a text in lines no wider than width in the style's face and size.
std::vector<std::string> wrapLines(cairo_t* cr, const std::string& text, double width,
                                   const TextStyle& style);
// Wrapped text from (x, y) within width; returns the height used.
double drawWrapped(cairo_t* cr, const std::string& text, double x, double y, double width,
                   const TextStyle& style, double lineGap = 1.3);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDeg = -90);

void writePng(cairo_surface_t* s, const std::string& path);
// The same pixels with every row stored unfiltered. For flat art with clear areas (sheets) the file
// comes out about as small and decodes in about half the time; a sheet is decoded on the loop thread
// when a screen that shows it is made.
void writePngUnfiltered(cairo_surface_t* s, const std::string& path);
void writeJpeg(cairo_surface_t* s, const std::string& path, int quality);
// Makes the parent folders of a file path.
void ensureParent(const std::string& path);
// A smaller copy, scaled with a good filter.
Surface scaled(cairo_surface_t* src, int width, int height);

} // namespace assetgen
