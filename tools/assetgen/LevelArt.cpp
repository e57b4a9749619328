#include "LevelArt.h"

#include "Audio.h"
#include "Canvas.h"
#include "Catalogue.h"
#include "Rng.h"
#include "ScenePainter.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {

using nlohmann::json;

// Nothing in front of a sought thing may leave less than this share of its rectangle, or of its own
// ink, in sight; a little above the two thirds the game promises, so rounding never breaks it.
constexpr double kMinVisible = 0.7;
// About this share of the objects and letters get a foreground prop in front of them.
constexpr double kTuckedShare = 0.45;
// How much of an object a foreground prop aims to hide when it stands in front of it.
constexpr double kAimedCover = 0.2;
// A thing lying on its side is drawn at least at this share of its upright size.
constexpr double kLyingScale = 0.85;
// How strongly the scene's light washes objects, decoys and letters alike.
constexpr double kTint = 0.22;

struct Placed {
    std::string id, imageSrc, previewSrc, literal;
    double x, y, w, h;
};

struct LevelData {
    std::vector<Placed> objects, letters;
    std::vector<std::string> intro;
    json art;
};

LevelData load(const LevelJob& job) {
    LevelData d;
    std::string xmlPath = job.sourceDir + "/levels/level_" + std::to_string(job.level) + ".xml";
    pugi::xml_document doc;
    if (!doc.load_file(xmlPath.c_str())) throw std::runtime_error("cannot read " + xmlPath);
    auto root = doc.child("level");
    auto readObjects = [](pugi::xml_node parent, std::vector<Placed>& out) {
        for (auto o : parent.children("object"))
            out.push_back({o.attribute("id").value(), o.attribute("imageSrc").value(),
                           o.attribute("previewSrc").value(), o.attribute("literal").value(),
                           o.attribute("x").as_double(), o.attribute("y").as_double(),
                           o.attribute("width").as_double(), o.attribute("height").as_double()});
    };
    readObjects(root.child("regular"), d.objects);
    readObjects(root.child("bonus"), d.letters);
    for (auto n : root.child("regular").child("intro").children("n"))
        d.intro.push_back(n.text().get());
    d.art = readLevelRecipe(job.sourceDir, job.level);
    return d;
}

int pixels(double v) {
    return std::max(1, static_cast<int>(std::ceil(v)));
}

// ---- Where things can stand -------------------------------------------------------------------

struct Ledge {
    double x0, x1, y;
};

struct Area {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

Area areaOf(const json& r) {
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

struct Room {
    std::vector<Ledge> ledges;     // tops of shelves, tables, counters and pedestals
    double floor = 0;              // where the ground begins; 0 when the scene has none
    std::optional<Area> water;     // open water, where boats and swimmers float
    std::set<std::string> upright; // sought things never laid on their side (a flame, a candle)
    int width = 0, height = 0;
};

Room roomOf(const json& art, int W, int H) {
    Room room;
    room.width = W;
    room.height = H;
    room.floor = art.value("floor", 0.0);
    if (art.contains("water")) room.water = areaOf(art.at("water"));
    if (art.contains("upright"))
        for (const auto& id : art.at("upright"))
            room.upright.insert(id.get<std::string>());
    for (const auto& l : art.at("layers")) {
        std::string type = l.at("type");
        if (type != "shelf" && type != "table" && type != "counter" && type != "pedestal" &&
            type != "fireplace" && type != "bookshelf" && type != "window" && type != "oven")
            continue;
        const auto& r = l.at("rect");
        double x = r[0], y = r[1], w = r[2], h = r[3];
        if (type == "bookshelf") {
            // Each of its boards, where the books stand.
            int rows = l.value("rows", 4);
            for (int i = 1; i <= rows; ++i)
                room.ledges.push_back({x + 16, x + w - 16, y + i * h / rows - 14});
            continue;
        }
        if (type == "fireplace") {
            // The mantelpiece over it.
            room.ledges.push_back({x - 20, x + w + 20, y - 16});
            continue;
        }
        if (type == "window") {
            // Its sill.
            room.ledges.push_back({x - 10, x + w + 10, y + h + 4});
            continue;
        }
        if (type == "oven") {
            // The floor of its fire mouth.
            room.ledges.push_back({x + w * 0.2, x + w * 0.8, y + h * 0.92});
            continue;
        }
        // A little below the top edge, so that things look set on the board rather than above it.
        room.ledges.push_back({x, x + w, y + std::min(6.0, h * 0.3)});
    }
    return room;
}

// What holds a thing up: a ledge, the floor, the water it floats on, or nothing (it hangs on a wall
// or flies).
enum class Rest { Ledge, Floor, Water, Aloft };

const char* restName(Rest r) {
    switch (r) {
    case Rest::Ledge:
        return "ledge";
    case Rest::Floor:
        return "floor";
    case Rest::Water:
        return "water";
    case Rest::Aloft:
        return "aloft";
    }
    return "aloft";
}

struct Support {
    Rest rest = Rest::Aloft;
    double base = 0; // the top of the ledge, floor or water where it rests
};

// A rectangle rests on a ledge that crosses its lower half under its centre, on the floor when most
// of it lies below the floor line, on the water when its foot is in it.
Support supportOf(double x, double y, double w, double h, const Room& room) {
    double cx = x + w / 2;
    for (const auto& l : room.ledges)
        if (cx >= l.x0 && cx <= l.x1 && l.y >= y + h * 0.55 && l.y <= y + h + 6) return {Rest::Ledge, l.y};
    if (room.floor > 0 && y + h * 0.7 > room.floor) return {Rest::Floor, y + h};
    if (room.water && room.water->contains(cx, y + h * 0.8)) return {Rest::Water, y + h};
    return {Rest::Aloft, 0};
}

// ---- Glyphs posed in the scene ----------------------------------------------------------------

// Where one glyph goes: its ink fitted, after rotation, into a box, either standing on the box's
// bottom edge or centred in it.
struct Pose {
    double x, y, w, h, rot;
    bool standing;
    bool afloat = false; // standing on water: a ripple where it meets it, no shadow
};

struct InkBox {
    double x0, y0, x1, y1; // in the emoji bitmap's pixels, relative to its centre
};

// The painted part of an emoji bitmap: fonts leave margins that would make things float.
const InkBox& inkOf(uint32_t cp) {
    static std::map<uint32_t, InkBox> cache;
    auto it = cache.find(cp);
    if (it != cache.end()) return it->second;
    cairo_surface_t* img = Fonts::instance().emoji(cp);
    cairo_surface_flush(img);
    int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    int stride = cairo_image_surface_get_stride(img);
    const unsigned char* data = cairo_image_surface_get_data(img);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * stride + x * 4 + 3] > 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) x0 = 0, y0 = 0, x1 = w - 1, y1 = h - 1;
    return cache[cp] = InkBox{x0 - w / 2.0, y0 - h / 2.0, x1 + 1 - w / 2.0, y1 + 1 - h / 2.0};
}

struct Fit {
    double k, tx, ty, angle;
    double left, top, width, height; // the ink's box in the scene after rotation
};

Fit fitGlyph(uint32_t cp, const Pose& p) {
    const InkBox& ink = inkOf(cp);
    double a = p.rot * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (double px : {ink.x0, ink.x1})
        for (double py : {ink.y0, ink.y1}) {
            double rx = px * c - py * s, ry = px * s + py * c;
            minX = std::min(minX, rx);
            maxX = std::max(maxX, rx);
            minY = std::min(minY, ry);
            maxY = std::max(maxY, ry);
        }
    Fit f;
    f.angle = a;
    f.k = std::min(p.w / (maxX - minX), p.h / (maxY - minY));
    f.tx = p.x + p.w / 2 - f.k * (minX + maxX) / 2;
    f.ty = p.standing ? p.y + p.h - f.k * maxY : p.y + p.h / 2 - f.k * (minY + maxY) / 2;
    f.left = f.tx + f.k * minX;
    f.top = f.ty + f.k * minY;
    f.width = f.k * (maxX - minX);
    f.height = f.k * (maxY - minY);
    return f;
}

void paintFitted(cairo_t* cr, uint32_t cp, const Fit& f, double dx = 0, double dy = 0) {
    cairo_surface_t* img = Fonts::instance().emoji(cp);
    double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    cairo_save(cr);
    cairo_translate(cr, f.tx + dx, f.ty + dy);
    cairo_rotate(cr, f.angle);
    cairo_scale(cr, f.k, f.k);
    cairo_set_source_surface(cr, img, -w / 2, -h / 2);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The glyph alone, washed a little with the scene's light.
void paintLit(cairo_t* cr, uint32_t cp, const Fit& f, const Rgba& ambient) {
    cairo_push_group(cr);
    paintFitted(cr, cp, f);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    setSource(cr, ambient, kTint);
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// A soft dark ellipse where something meets the surface it stands on.
void contactShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Light rings on the water round something afloat.
void ripple(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    for (double k : {1.0, 0.7}) {
        cairo_save(cr);
        cairo_scale(cr, rx * k, ry * k);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45 * k);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// One glyph as it sits in the scene: its shadow, then the glyph in the scene's light.
void sceneGlyph(cairo_t* cr, uint32_t cp, const Pose& p, const Rgba& ambient) {
    Fit f = fitGlyph(cp, p);
    if (p.afloat) {
        ripple(cr, f.left + f.width / 2, f.top + f.height - f.height * 0.04, f.width * 0.5,
               std::max(2.0, f.height * 0.06));
    } else if (p.standing) {
        contactShadow(cr, f.left + f.width / 2, f.top + f.height - f.height * 0.02, f.width * 0.46,
                      std::max(2.0, f.height * 0.07), 0.5);
    } else {
        // Hung on a wall or propped up: its silhouette cast a little down and to the right.
        cairo_push_group(cr);
        paintFitted(cr, cp, f, f.width * 0.04, f.height * 0.05);
        cairo_set_operator(cr, CAIRO_OPERATOR_IN);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_paint(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    paintLit(cr, cp, f, ambient);
}

double signedRange(Rng& r, double lo, double hi) {
    double v = r.range(lo, hi);
    return r.uniform() < 0.5 ? -v : v;
}

// How a sought object sits in its rectangle: on a ledge that crosses its lower half, on the floor
// (smaller the farther back it stands, some lying on their side), upright on the water, else hung or
// propped at an angle.
Pose poseOf(const Placed& o, uint32_t cp, const Room& room) {
    Rng r(Rng::hash(o.id) + 11);
    double pad = o.h * 0.07; // room for the contact shadow inside the picture
    double cx = o.x + o.w / 2;
    const Support support = supportOf(o.x, o.y, o.w, o.h, room);
    switch (support.rest) {
    case Rest::Ledge: {
        double bottom = std::min(support.base, o.y + o.h - pad);
        return {o.x + o.w * 0.03, o.y + 1, o.w * 0.94, bottom - o.y - 1, signedRange(r, 0, 5), true};
    }
    case Rest::Floor: {
        double depth =
            std::clamp((o.y + o.h - room.floor) / std::max(1.0, room.height - room.floor), 0.0, 1.0);
        double fill = 0.8 + 0.2 * depth;
        double w = o.w * fill * 0.96, h = (o.h - pad) * fill;
        double rot = r.uniform() < 0.35 ? signedRange(r, 25, 80) : signedRange(r, 0, 6);
        Pose lying{cx - w / 2, o.y + o.h - pad - h, w, h, rot, true};
        // Laid on its side only where that leaves it about as large: a tall thing turned over
        // shrinks to a speck.
        Pose upright = lying;
        upright.rot = 0;
        if (!room.upright.count(o.id) && fitGlyph(cp, lying).k >= kLyingScale * fitGlyph(cp, upright).k)
            return lying;
        upright.rot = rot * 0.08;
        return upright;
    }
    case Rest::Water: {
        Pose p{o.x + o.w * 0.03, o.y + 1, o.w * 0.94, o.h - pad - 1, signedRange(r, 0, 4), true};
        p.afloat = true;
        return p;
    }
    case Rest::Aloft:
        break;
    }
    return {o.x + o.w * 0.04, o.y + o.h * 0.04, o.w * 0.92, o.h * 0.92, signedRange(r, 4, 18), false};
}

// ---- The pieces the game lays over the background ---------------------------------------------

struct Piece {
    const Placed* src = nullptr;
    Surface own; // the picture as drawn, before anything in front of it was cut away
    Surface pic; // what the game shows: the covered parts cut away
    double rectShare = 1, inkShare = 1;
    Rest rest = Rest::Aloft;
    double extent = 0;   // the longer side of the box round its ink, in background pixels
    double contrast = 0; // the share of its outline that stands out from the scene round it
};

// ---- Edges that stay visible ------------------------------------------------------------------

struct Colour3 {
    double r = 0, g = 0, b = 0;
};

Colour3 unpremultiplied(const unsigned char* data, int stride, int x, int y) {
    uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    double a = (v >> 24) / 255.0;
    if (a <= 0) return {};
    return {((v >> 16) & 0xff) / 255.0 / a, ((v >> 8) & 0xff) / 255.0 / a, (v & 0xff) / 255.0 / a};
}

bool inked(const unsigned char* data, int stride, int w, int h, int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && data[y * stride + x * 4 + 3] >= 128;
}

double distance(const Colour3& a, const Colour3& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

double luminance(const Colour3& c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// Two colours closer than this read as one where they meet.
constexpr double kDistinct = 0.2;
// A thing whose outline stands out from the scene along less than this share gets a rim.
constexpr double kVisibleEdge = 0.6;
constexpr double kRimWidth = 2.5;

struct Edge {
    double share = 1;            // of the outline, the part that stands out from the scene beyond it
    double outsideLuminance = 0; // how light the scene is just outside it
};

// Where a picture lies at (ox, oy) of the scene: each ink pixel at its outline against the scene
// pixel a little beyond it, outwards.
Edge edgeOf(cairo_surface_t* pic, cairo_surface_t* scene, double ox, double oy) {
    cairo_surface_flush(pic);
    cairo_surface_flush(scene);
    const int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
    const int ps = cairo_image_surface_get_stride(pic);
    const unsigned char* pd = cairo_image_surface_get_data(pic);
    const int sw = cairo_image_surface_get_width(scene), sh = cairo_image_surface_get_height(scene);
    const int ss = cairo_image_surface_get_stride(scene);
    const unsigned char* sd = cairo_image_surface_get_data(scene);
    const int dx = static_cast<int>(std::lround(ox)), dy = static_cast<int>(std::lround(oy));
    constexpr int kRing = 2;
    int pairs = 0, distinct = 0;
    double light = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inked(pd, ps, w, h, x, y)) continue;
            for (auto [ex, ey] : {std::pair{kRing, 0}, {-kRing, 0}, {0, kRing}, {0, -kRing}}) {
                const int qx = x + ex, qy = y + ey;
                if (inked(pd, ps, w, h, qx, qy)) continue;
                if (qx + dx < 0 || qy + dy < 0 || qx + dx >= sw || qy + dy >= sh) continue;
                const Colour3 outside = unpremultiplied(sd, ss, qx + dx, qy + dy);
                ++pairs;
                distinct += distance(unpremultiplied(pd, ps, x, y), outside) >= kDistinct;
                light += luminance(outside);
            }
        }
    if (pairs == 0) return {};
    return {double(distinct) / pairs, light / pairs};
}

// Where too little of a thing's outline stands out (purple on purple, brown on brown), a thin rim of
// the opposite lightness gives it back its edge.
void addRimIfFaint(Piece& p, cairo_surface_t* scene) {
    const Edge e = edgeOf(p.own.get(), scene, p.src->x, p.src->y);
    if (e.share >= kVisibleEdge) return;
    const Rgba rim = e.outsideLuminance < 0.5 ? Rgba{1, 0.97, 0.88, 0.85} : Rgba{0.1, 0.07, 0.05, 0.8};
    const int w = cairo_image_surface_get_width(p.own.get()), h = cairo_image_surface_get_height(p.own.get());
    Surface out = makeSurface(w, h);
    {
        Context cr = makeContext(out);
        cairo_push_group(cr.get());
        for (int i = 0; i < 16; ++i) {
            double a = i * M_PI / 8;
            cairo_set_source_surface(cr.get(), p.own.get(), kRimWidth * std::cos(a), kRimWidth * std::sin(a));
            cairo_paint(cr.get());
        }
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_IN);
        setSource(cr.get(), rim);
        cairo_paint(cr.get());
        cairo_pop_group_to_source(cr.get());
        cairo_paint(cr.get());
        cairo_set_source_surface(cr.get(), p.own.get(), 0, 0);
        cairo_paint(cr.get());
    }
    p.own = std::move(out);
}

// The share of a picture's pixels that are not fully opaque.
double unpaintedShare(cairo_surface_t* pic) {
    cairo_surface_flush(pic);
    const int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
    const int stride = cairo_image_surface_get_stride(pic);
    const unsigned char* data = cairo_image_surface_get_data(pic);
    long open = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            open += data[y * stride + x * 4 + 3] < 255;
    return static_cast<double>(open) / (static_cast<double>(w) * h);
}

// How large a picture's ink is: the longer side of the box round it.
double inkExtent(cairo_surface_t* pic) {
    cairo_surface_flush(pic);
    const int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
    const int stride = cairo_image_surface_get_stride(pic);
    const unsigned char* data = cairo_image_surface_get_data(pic);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inked(data, stride, w, h, x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    return x1 < 0 ? 0.0 : std::max(x1 - x0 + 1, y1 - y0 + 1);
}

Surface objectPicture(const Placed& o, uint32_t cp, const Room& room, const Rgba& ambient) {
    Surface pic = makeSurface(pixels(o.w), pixels(o.h));
    Context cr = makeContext(pic);
    cairo_translate(cr.get(), -o.x, -o.y);
    sceneGlyph(cr.get(), cp, poseOf(o, cp, room), ambient);
    return pic;
}

void drawPreview(cairo_t* cr, const Placed& o, uint32_t cp) {
    double cx = o.w / 2, cy = o.h / 2, bw = o.w * 0.8, bh = o.h * 0.8;
    // Upright and in its own colours, with a golden halo of its own silhouette: the list shows the
    // thing plainly, the scene shows it posed, lit and tucked in.
    cairo_push_group(cr);
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8, r = std::min(o.w, o.h) * 0.06;
        drawEmoji(cr, cp, cx + r * std::cos(a), cy + r * std::sin(a), bw, bh);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_IN);
    cairo_set_source_rgba(cr, 1.0, 0.85, 0.3, 0.9);
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    drawEmoji(cr, cp, cx, cy, bw, bh);
}

// A bonus letter in the scene's own colours and light: small, at an angle, like a carved or
// painted mark on something in the room rather than a label over it.
Surface letterPicture(const Placed& o, const json& art, const Rgba& ambient) {
    Surface pic = makeSurface(pixels(o.w), pixels(o.h));
    Context ctx = makeContext(pic);
    cairo_t* cr = ctx.get();
    Rng r(Rng::hash(o.id) + 29);
    const Rgba base = parseColour(art.at("letter")[0]);
    std::string glyph(1, static_cast<char>(std::toupper(static_cast<unsigned char>(o.literal.at(0)))));
    // A sans-serif I is a bare bar, and turned it reads as a stick: it keeps its serifs.
    const bool bar = glyph == "I";
    TextStyle st;
    st.face = bar ? FontFace::SerifBold : FontFace::SansBold;
    st.size = o.h;
    st.fill = mix(base, ambient, 0.25);
    // The recipe's second colour, of the opposite lightness, keeps the edge on a surface of the
    // letter's own colour.
    st.outline = mix(parseColour(art.at("letter")[1]), ambient, 0.2);
    st.outline.a = 0.9;
    double rot = signedRange(r, bar ? 8 : 14, bar ? 20 : 36) * M_PI / 180;
    cairo_set_font_face(cr, Fonts::instance().face(st.face));
    cairo_set_font_size(cr, st.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, glyph.c_str(), &ext);
    double c = std::fabs(std::cos(rot)), s = std::fabs(std::sin(rot));
    double bw = ext.width * c + ext.height * s, bh = ext.width * s + ext.height * c;
    double k = std::min(o.w * 0.7 / bw, o.h * 0.7 / bh);
    st.size *= k;
    st.outlineWidth = st.size * 0.045;
    double jx = r.range(-0.08, 0.08) * o.w, jy = r.range(-0.08, 0.08) * o.h;
    cairo_push_group(cr);
    cairo_translate(cr, o.w / 2 + jx, o.h / 2 + jy);
    cairo_rotate(cr, rot);
    st.shadow = Rgba{0, 0, 0, 0.25};
    st.shadowOffset = st.size * 0.03;
    drawText(cr, glyph, 0, 0, st);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    setSource(cr, ambient, kTint);
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    return pic;
}

// ---- Clutter: decoys behind, props in front ---------------------------------------------------

struct Prop {
    uint32_t cp;
    Pose pose;
};

std::vector<uint32_t> glyphList(const json& decoys, const char* key) {
    std::vector<uint32_t> glyphs;
    if (decoys.contains(key))
        for (const auto& g : decoys.at(key))
            glyphs.push_back(parseCodepoint(g));
    return glyphs;
}

// Decoys by what holds them up: most stand on ledges and the floor; only things that hang (pictures,
// clocks, lamps, garlands) or fly go on the walls and in the sky, and only boats and swimmers on water.
struct DecoyKinds {
    std::vector<uint32_t> standing, aloft, afloat;
    // Sizes follow the kind: a shrimp beside a seal, a duck beside a boat.
    std::map<uint32_t, double> scale;
    const std::vector<uint32_t>& resting(Rest rest) const {
        return rest == Rest::Aloft ? aloft : rest == Rest::Water ? afloat : standing;
    }
    double scaleOf(uint32_t cp) const {
        auto it = scale.find(cp);
        return it == scale.end() ? 1.0 : it->second;
    }
};

DecoyKinds decoyKinds(const json& art) {
    const auto& dec = art.at("decoys");
    DecoyKinds kinds{glyphList(dec, "glyphs"), glyphList(dec, "aloft"), glyphList(dec, "afloat"), {}};
    if (kinds.standing.empty() && kinds.aloft.empty() && kinds.afloat.empty())
        throw std::runtime_error("a level recipe without decoys");
    if (dec.contains("scale"))
        for (const auto& [cp, factor] : dec.at("scale").items())
            kinds.scale[parseCodepoint(cp)] = factor.get<double>();
    return kinds;
}

// The same pose at another size, on the same foot (standing) or round the same centre.
Pose resized(Pose p, double factor) {
    double w = p.w * factor, h = p.h * factor;
    p.x += (p.w - w) / 2;
    p.y += p.standing ? p.h - h : (p.h - h) / 2;
    p.w = w;
    p.h = h;
    return p;
}

// Where hung and flying decoys go: one rectangle or a list of them (the walls on both sides of a
// window, say); the whole area when the recipe names none.
std::vector<Area> aloftAreasOf(const json& art, const Area& area) {
    const auto& dec = art.at("decoys");
    if (!dec.contains("aloftArea")) return {area};
    const auto& a = dec.at("aloftArea");
    if (!a.at(0).is_array()) return {areaOf(a)};
    std::vector<Area> areas;
    for (const auto& r : a)
        areas.push_back(areaOf(r));
    return areas;
}

bool inAny(const std::vector<Area>& areas, double x, double y) {
    return std::any_of(areas.begin(), areas.end(), [&](const Area& a) { return a.contains(x, y); });
}

uint32_t pick(Rng& rng, const std::vector<uint32_t>& glyphs) {
    return glyphs[rng.integer(0, static_cast<int>(glyphs.size()) - 1)];
}

// Decoys stand on the ledges and the floor (scaled by depth), float on the water (smaller towards
// the horizon) or, the kinds that do, hang about the walls and fly; they may overlap a little, so the
// eye has to scan the clutter.
std::vector<Prop> placeDecoys(const json& art, const Room& room, const std::vector<Placed>& sought,
                              int level) {
    const DecoyKinds kinds = decoyKinds(art);
    const auto& dec = art.at("decoys");
    const Area area = areaOf(art.at("area"));
    const std::vector<Area> aloftAreas = aloftAreasOf(art, area);
    double aloftSize = 0;
    for (const auto& a : aloftAreas)
        aloftSize += a.w * a.h;
    double smin = dec.at("size")[0], smax = dec.at("size")[1];
    // Never larger than the sought things, or the eye learns to skip the big ones.
    double largest = 0;
    for (const auto& o : sought)
        largest = std::max(largest, std::max(o.w, o.h));
    if (largest > 0) smax = std::min(smax, largest * 0.9);
    smin = std::min(smin, smax);
    int count = dec.at("count");
    double ledgeLength = 0;
    for (const auto& l : room.ledges)
        ledgeLength += l.x1 - l.x0;
    // Clutter gathers on surfaces: each takes about twice its share of the picture, the walls the rest.
    const double areaSize = area.w * area.h;
    const bool standers = !kinds.standing.empty();
    double ledgeWeight = standers ? 2 * ledgeLength * 60 / areaSize : 0;
    double floorWeight = standers && room.floor > 0 ? 2 * (room.height - room.floor) * area.w / areaSize : 0;
    double waterWeight =
        room.water && !kinds.afloat.empty() ? 2 * room.water->w * room.water->h / areaSize : 0;
    double surfaces = ledgeWeight + floorWeight + waterWeight;
    if (surfaces <= 0 && kinds.aloft.empty())
        throw std::runtime_error("decoys that stand in a scene without ledges, floor or water");
    double onSurfaces = kinds.aloft.empty() ? 1.0 : std::min(0.85, surfaces);
    double ledgeShare = surfaces > 0 ? onSurfaces * ledgeWeight / surfaces : 0;
    double floorShare = surfaces > 0 ? onSurfaces * floorWeight / surfaces : 0;
    double waterShare = surfaces > 0 ? onSurfaces * waterWeight / surfaces : 0;
    Rng rng(77 + level);
    std::vector<Prop> props;
    auto crowding = [&](const Pose& p) {
        double gap = 1e9, cx = p.x + p.w / 2, cy = p.y + p.h / 2;
        for (const auto& o : props)
            gap = std::min(gap, std::hypot(o.pose.x + o.pose.w / 2 - cx, o.pose.y + o.pose.h / 2 - cy) -
                                    (o.pose.w + p.w) * 0.32);
        return gap;
    };
    // On a wall or in the sky: inside its area, above the floor and off the water.
    auto aloftPose = [&]() {
        Pose p{};
        for (int tries = 0; tries < 24; ++tries) {
            double s = rng.range(smin, smax);
            double at = rng.uniform() * aloftSize;
            const Area* a = &aloftAreas.front();
            for (const auto& e : aloftAreas) {
                a = &e;
                if (at < e.w * e.h) break;
                at -= e.w * e.h;
            }
            p = {rng.range(a->x, a->x + std::max(0.0, a->w - s)),
                 rng.range(a->y, a->y + std::max(0.0, a->h - s)),
                 s * 1.0625,
                 s,
                 signedRange(rng, 0, 22),
                 false};
            bool aboveFloor = room.floor <= 0 || p.y + p.h < room.floor;
            bool offWater = !room.water || !room.water->contains(p.x + p.w / 2, p.y + p.h * 0.8);
            if (aboveFloor && offWater) break;
        }
        return p;
    };
    for (int i = 0; i < count; ++i) {
        double roll = rng.uniform();
        Rest rest = roll < ledgeShare                             ? Rest::Ledge
                    : roll < ledgeShare + floorShare              ? Rest::Floor
                    : roll < ledgeShare + floorShare + waterShare ? Rest::Water
                                                                  : Rest::Aloft;
        // Rounding may leave the last share to nothing that hangs.
        if (rest == Rest::Aloft && kinds.aloft.empty())
            rest = waterShare > 0 ? Rest::Water : floorShare > 0 ? Rest::Floor : Rest::Ledge;
        Pose best{};
        double bestGap = -1e18;
        // Best of a few candidates: spread without leaving a grid.
        for (int t = 0; t < 8; ++t) {
            Pose p{};
            if (rest == Rest::Ledge) {
                double at = rng.uniform() * ledgeLength;
                const Ledge* l = &room.ledges.front();
                for (const auto& e : room.ledges) {
                    l = &e;
                    if (at < e.x1 - e.x0) break;
                    at -= e.x1 - e.x0;
                }
                double s = rng.range(smin, smax) * 0.85;
                double cx = std::max(l->x0 + s * 0.3, std::min(l->x0 + at, l->x1 - s * 0.3));
                p = {cx - s / 2, l->y - s, s, s, signedRange(rng, 0, 6), true};
            } else if (rest == Rest::Floor) {
                double base = rng.range(room.floor + smin * 0.3, room.height - 6);
                double depth = (base - room.floor) / std::max(1.0, room.height - room.floor);
                double s = (smin + (smax - smin) * (0.3 + 0.7 * depth)) * rng.range(0.85, 1.0);
                double cx = rng.range(area.x + s / 2, area.x + area.w - s / 2);
                double rot = rng.uniform() < 0.3 ? signedRange(rng, 25, 85) : signedRange(rng, 0, 6);
                p = {cx - s / 2, base - s, s, s, rot, true};
            } else if (rest == Rest::Water) {
                const Area& w = *room.water;
                double base = rng.range(w.y + smin * 0.4, w.y + w.h - 4);
                double depth = (base - w.y) / std::max(1.0, w.h);
                double s = (smin * 0.6 + (smax - smin * 0.6) * depth) * rng.range(0.85, 1.0);
                double cx = rng.range(w.x + s / 2, w.x + w.w - s / 2);
                p = {cx - s / 2, base - s, s, s, signedRange(rng, 0, 4), true};
                p.afloat = true;
            } else {
                p = aloftPose();
            }
            double gap = crowding(p);
            if (gap > bestGap) {
                bestGap = gap;
                best = p;
            }
        }
        uint32_t cp = pick(rng, kinds.resting(rest));
        props.push_back({cp, resized(best, kinds.scaleOf(cp))});
    }
    // Painter's order: what hangs on the walls first, then what stands, farthest first.
    std::stable_sort(props.begin(), props.end(), [](const Prop& a, const Prop& b) {
        if (a.pose.standing != b.pose.standing) return !a.pose.standing;
        return a.pose.y + a.pose.h < b.pose.y + b.pose.h;
    });
    return props;
}

struct Shares {
    double rect = 1, ink = 1;
};

// What is left in sight of one piece under the props in front and the pieces drawn after it.
Shares sharesOf(const Piece& p, const std::vector<const Piece*>& above, const std::vector<Prop>& front,
                const Rgba& ambient) {
    const Placed& o = *p.src;
    int w = pixels(o.w), h = pixels(o.h);
    Surface cover = makeSurface(w, h);
    {
        Context cr = makeContext(cover);
        cairo_translate(cr.get(), -o.x, -o.y);
        for (const auto& f : front) {
            const Pose& q = f.pose;
            if (q.x > o.x + o.w || q.x + q.w < o.x || q.y > o.y + o.h || q.y + q.h < o.y) continue;
            paintLit(cr.get(), f.cp, fitGlyph(f.cp, q), ambient);
        }
        cairo_identity_matrix(cr.get());
        for (const Piece* a : above) {
            cairo_set_source_surface(cr.get(), a->own.get(), a->src->x - o.x, a->src->y - o.y);
            cairo_paint(cr.get());
        }
    }
    cairo_surface_flush(cover.get());
    cairo_surface_flush(p.own.get());
    const unsigned char* cd = cairo_image_surface_get_data(cover.get());
    const unsigned char* od = cairo_image_surface_get_data(p.own.get());
    int cs = cairo_image_surface_get_stride(cover.get()), os = cairo_image_surface_get_stride(p.own.get());
    int seen = 0, total = 0, ink = 0, inkSeen = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool visible = cd[y * cs + x * 4 + 3] < 128;
            ++total;
            seen += visible;
            if (od[y * os + x * 4 + 3] >= 128) {
                ++ink;
                inkSeen += visible;
            }
        }
    return {double(seen) / total, ink ? double(inkSeen) / ink : 1.0};
}

bool overlaps(const Placed& o, const Pose& q) {
    return !(q.x > o.x + o.w || q.x + q.w < o.x || q.y > o.y + o.h || q.y + q.h < o.y);
}

// The pieces of one mode, in drawing order; a piece is covered by those after it.
using Layer = std::vector<Piece>;

std::vector<const Piece*> above(const Layer& layer, size_t i) {
    std::vector<const Piece*> out;
    for (size_t j = i + 1; j < layer.size(); ++j)
        out.push_back(&layer[j]);
    return out;
}

// Props in front of some objects and letters, each of a kind that rests where its target rests (on
// the same ledge, a little in front on the floor, on the water, or hung beside it), tried at a few
// distances from its target and kept where it hides about a fifth of it without leaving anything
// less than kMinVisible in sight.
std::vector<Prop> placeFront(const json& art, const std::vector<Layer*>& layers, const Room& room,
                             const Rgba& ambient, int level) {
    const DecoyKinds kinds = decoyKinds(art);
    const std::vector<Area> aloftAreas = aloftAreasOf(art, areaOf(art.at("area")));
    Rng rng(991 + level);
    std::vector<Prop> front;
    auto acceptable = [&](const std::vector<Prop>& trial, const Pose& q) {
        for (Layer* layer : layers)
            for (size_t i = 0; i < layer->size(); ++i) {
                const Piece& p = (*layer)[i];
                if (!overlaps(*p.src, q)) continue;
                Shares s = sharesOf(p, above(*layer, i), trial, ambient);
                if (s.rect < kMinVisible || s.ink < kMinVisible) return false;
            }
        return true;
    };
    for (Layer* layer : layers)
        for (size_t i = 0; i < layer->size(); ++i) {
            if (rng.uniform() >= kTuckedShare) continue;
            const Placed& o = *(*layer)[i].src;
            const Support support = supportOf(o.x, o.y, o.w, o.h, room);
            const auto& pool = kinds.resting(support.rest);
            if (pool.empty()) continue;
            uint32_t cp = pick(rng, pool);
            double s = std::max(o.w, o.h) * rng.range(0.75, 1.0) * kinds.scaleOf(cp);
            double side = rng.uniform() < 0.5 ? -1 : 1, lift = rng.range(0.0, 0.25),
                   rot = signedRange(rng, 0, 8);
            double bottom = support.rest == Rest::Ledge   ? support.base
                            : support.rest == Rest::Water ? o.y + o.h
                                                          : std::min(o.y + o.h + lift * s, room.height - 2.0);
            std::optional<Prop> best;
            double bestScore = -1e9;
            for (int step = 0; step < 8; ++step) {
                double cx = (side < 0 ? o.x : o.x + o.w) + side * (-0.25 + 0.12 * step) * s;
                Prop prop{cp, {cx - s / 2, bottom - s, s, s, rot, true}};
                if (support.rest == Rest::Aloft) {
                    prop.pose = {cx - s / 2, o.y + o.h * (0.3 + lift) - s / 2, s, s, rot * 2, false};
                    // Hung only where such things hang.
                    if (!inAny(aloftAreas, cx, prop.pose.y + s / 2)) continue;
                }
                prop.pose.afloat = support.rest == Rest::Water;
                std::vector<Prop> trial = front;
                trial.push_back(prop);
                if (!acceptable(trial, prop.pose)) continue;
                Shares mine = sharesOf((*layer)[i], above(*layer, i), trial, ambient);
                double score = -std::fabs((1 - mine.ink) - kAimedCover);
                if (1 - mine.ink >= 0.05 && score > bestScore) {
                    bestScore = score;
                    best = prop;
                }
            }
            if (best) front.push_back(*best);
        }
    return front;
}

void cutAway(Piece& p, cairo_surface_t* frontInk) {
    p.pic = makeSurface(pixels(p.src->w), pixels(p.src->h));
    Context cr = makeContext(p.pic);
    cairo_set_source_surface(cr.get(), p.own.get(), 0, 0);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_surface(cr.get(), frontInk, -p.src->x, -p.src->y);
    cairo_paint(cr.get());
}

json coverReport(const Layer& layer) {
    json out = json::array();
    auto round4 = [](double v) { return std::round(v * 10000) / 10000; };
    for (const auto& p : layer)
        out.push_back({{"id", p.src->id},
                       {"rect", round4(p.rectShare)},
                       {"ink", round4(p.inkShare)},
                       {"rest", restName(p.rest)},
                       {"extent", std::round(p.extent)},
                       {"contrast", round4(p.contrast)}});
    return out;
}

} // namespace

void generateLevel(const LevelJob& job) {
    const json size = readSceneSize(job.sourceDir);
    LevelData d = load(job);
    const int W = size.at("width"), H = size.at("height");
    const Rgba ambient = parseColour(d.art.at("ambient"));
    const auto& glyphOf = d.art.at("objects");
    const std::string folder = job.outDir + "/levels/level_" + std::to_string(job.level) + "/";
    const Room room = roomOf(d.art, W, H);

    Layer objects, letters;
    for (const auto& o : d.objects) {
        Piece p;
        p.src = &o;
        p.own = objectPicture(o, parseCodepoint(glyphOf.at(o.id)), room, ambient);
        objects.push_back(std::move(p));
    }
    for (const auto& o : d.letters) {
        Piece p;
        p.src = &o;
        p.own = letterPicture(o, d.art, ambient);
        letters.push_back(std::move(p));
    }

    std::vector<Prop> decoys = placeDecoys(d.art, room, d.objects, job.level);
    std::vector<Prop> front = placeFront(d.art, {&objects, &letters}, room, ambient, job.level);

    Surface bg = makeSurface(W, H);
    Surface frontInk = makeSurface(W, H);
    double unpainted = 0;
    {
        Context cr = makeContext(bg);
        paintScene(cr.get(), W, H, d.art.at("layers"), 1000 + job.level);
        for (const auto& p : decoys)
            sceneGlyph(cr.get(), p.cp, p.pose, ambient);
        for (const auto& p : front)
            sceneGlyph(cr.get(), p.cp, p.pose, ambient);
        // The background is a JPEG: whatever the layers left unpainted would show black. Those parts
        // are counted for the content checks and filled with the scene's light.
        unpainted = unpaintedShare(bg.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_DEST_OVER);
        setSource(cr.get(), ambient);
        cairo_paint(cr.get());
        Context fc = makeContext(frontInk);
        for (const auto& p : front)
            paintLit(fc.get(), p.cp, fitGlyph(p.cp, p.pose), ambient);
    }
    for (Layer* layer : {&objects, &letters})
        for (auto& p : *layer) {
            p.rest = supportOf(p.src->x, p.src->y, p.src->w, p.src->h, room).rest;
            addRimIfFaint(p, bg.get());
        }
    for (Layer* layer : {&objects, &letters})
        for (size_t i = 0; i < layer->size(); ++i) {
            Piece& p = (*layer)[i];
            Shares s = sharesOf(p, above(*layer, i), front, ambient);
            p.rectShare = s.rect;
            p.inkShare = s.ink;
            p.extent = inkExtent(p.own.get());
            p.contrast = edgeOf(p.own.get(), bg.get(), p.src->x, p.src->y).share;
            cutAway(p, frontInk.get());
        }

    auto composite = [&](cairo_t* cr, const Layer& layer) {
        for (const auto& p : layer) {
            cairo_set_source_surface(cr, p.pic.get(), p.src->x, p.src->y);
            cairo_paint(cr);
        }
    };

    // The contact sheet: the background as the play screen shows it (filled like the JPEG), the
    // pieces in place, each rectangle outlined and labelled.
    if (!job.contactDir.empty()) {
        Context cr = makeContext(bg);
        cairo_t* c = cr.get();
        composite(c, objects);
        composite(c, letters);
        TextStyle label;
        label.size = 13;
        label.fill = Rgba{1, 1, 1, 1};
        label.outline = Rgba{0, 0, 0, 1};
        label.outlineWidth = 2;
        auto outline = [&](const Piece& p, Rgba colour, const std::string& text) {
            const Placed& o = *p.src;
            setSource(c, colour);
            cairo_set_line_width(c, 2);
            cairo_rectangle(c, o.x, o.y, o.w, o.h);
            cairo_stroke(c);
            // What holds it up, where nothing under it does.
            std::string shown = text + (p.rest == Rest::Aloft ? " ^" : p.rest == Rest::Water ? " ~" : "");
            if (p.inkShare < 0.995)
                shown += " " + std::to_string(static_cast<int>(p.inkShare * 100 + 0.5)) + "%";
            drawText(c, shown, o.x + o.w / 2, o.y + o.h + 8, label);
        };
        int n = 1;
        for (const auto& p : objects)
            outline(p, Rgba{1, 0.2, 0.2, 1}, std::to_string(n++) + " " + p.src->id);
        for (const auto& p : letters)
            outline(p, Rgba{0.2, 0.6, 1, 1}, p.src->id);
        writePng(bg.get(), job.contactDir + "/level_" + std::to_string(job.level) + ".png");
        return;
    }

    writeJpeg(bg.get(), folder + "background.jpg", 90);

    for (const auto& p : objects) {
        writePng(p.pic.get(), folder + p.src->imageSrc);
        if (!p.src->previewSrc.empty()) {
            Surface pre = makeSurface(pixels(p.src->w), pixels(p.src->h));
            {
                Context cr = makeContext(pre);
                drawPreview(cr.get(), *p.src, parseCodepoint(glyphOf.at(p.src->id)));
            }
            writePng(pre.get(), folder + p.src->previewSrc);
        }
    }
    for (const auto& p : letters)
        writePng(p.pic.get(), folder + p.src->imageSrc);

    // What the generator covered: the share of each piece left in sight, for the content checks.
    {
        std::ofstream out(folder + "cover.json");
        out << json{{"objects", coverReport(objects)},
                    {"letters", coverReport(letters)},
                    {"unpainted", std::round(unpainted * 100000) / 100000}}
                   .dump(1)
            << "\n";
    }

    // Level-select thumbnail: the middle of the scene, objects in place, at the tile's picture size.
    {
        const int TW = 140, TH = 165;
        Surface full = makeSurface(W, H);
        Context cr = makeContext(full);
        cairo_set_source_surface(cr.get(), bg.get(), 0, 0);
        cairo_paint(cr.get());
        composite(cr.get(), objects);
        double cropH = H, cropW = cropH * TW / TH;
        Surface thumb = makeSurface(TW, TH);
        Context tc = makeContext(thumb);
        double k = TH / cropH;
        cairo_scale(tc.get(), k, k);
        cairo_set_source_surface(tc.get(), full.get(), -(W - cropW) / 2, 0);
        cairo_pattern_set_filter(cairo_get_source(tc.get()), CAIRO_FILTER_BEST);
        cairo_paint(tc.get());
        writePng(thumb.get(), job.outDir + "/previews/level_" + std::to_string(job.level) + ".png");
    }

    std::string text;
    for (const auto& p : d.intro)
        text += (text.empty() ? "" : " ") + p;
    writeNarration(text, job.outDir + "/sounds/levelTheme_" + std::to_string(job.level) + ".wav", job.level);
}

} // namespace assetgen
