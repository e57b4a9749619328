#include "LevelArt.h"

#include "Audio.h"
#include "Canvas.h"
#include "Rng.h"
#include "ScenePainter.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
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

LevelData load(const LevelJob& job, const json& all) {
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
    for (const auto& l : all.at("levels"))
        if (l.at("id").get<int>() == job.level) d.art = l;
    if (d.art.is_null()) throw std::runtime_error("no art recipe for level " + std::to_string(job.level));
    return d;
}

int pixels(double v) {
    return std::max(1, static_cast<int>(std::ceil(v)));
}

// ---- Where things can stand -------------------------------------------------------------------

struct Ledge {
    double x0, x1, y;
};

struct Room {
    std::vector<Ledge> ledges; // tops of shelves, tables, counters and pedestals
    double floor = 0;          // where the ground begins; 0 when the scene has none
    int width = 0, height = 0;
};

Room roomOf(const json& art, int W, int H) {
    Room room;
    room.width = W;
    room.height = H;
    room.floor = art.value("floor", 0.0);
    for (const auto& l : art.at("layers")) {
        std::string type = l.at("type");
        if (type != "shelf" && type != "table" && type != "counter" && type != "pedestal" &&
            type != "fireplace" && type != "bookshelf")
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
        // A little below the top edge, so that things look set on the board rather than above it.
        room.ledges.push_back({x, x + w, y + std::min(6.0, h * 0.3)});
    }
    return room;
}

// ---- Glyphs posed in the scene ----------------------------------------------------------------

// Where one glyph goes: its ink fitted, after rotation, into a box, either standing on the box's
// bottom edge or centred in it.
struct Pose {
    double x, y, w, h, rot;
    bool standing;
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

// One glyph as it sits in the scene: its shadow, then the glyph in the scene's light.
void sceneGlyph(cairo_t* cr, uint32_t cp, const Pose& p, const Rgba& ambient) {
    Fit f = fitGlyph(cp, p);
    if (p.standing) {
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
// (smaller the farther back it stands, some lying on their side), else hung or propped at an angle.
Pose poseOf(const Placed& o, const Room& room) {
    Rng r(Rng::hash(o.id) + 11);
    double pad = o.h * 0.07; // room for the contact shadow inside the picture
    double cx = o.x + o.w / 2;
    for (const auto& l : room.ledges)
        if (cx >= l.x0 && cx <= l.x1 && l.y >= o.y + o.h * 0.55 && l.y <= o.y + o.h + 6) {
            double bottom = std::min(l.y, o.y + o.h - pad);
            return {o.x + o.w * 0.03, o.y + 1, o.w * 0.94, bottom - o.y - 1, signedRange(r, 0, 5), true};
        }
    if (room.floor > 0 && o.y + o.h * 0.7 > room.floor) {
        double depth =
            std::clamp((o.y + o.h - room.floor) / std::max(1.0, room.height - room.floor), 0.0, 1.0);
        double fill = 0.8 + 0.2 * depth;
        double w = o.w * fill * 0.96, h = (o.h - pad) * fill;
        double rot = r.uniform() < 0.35 ? signedRange(r, 25, 80) : signedRange(r, 0, 6);
        return {cx - w / 2, o.y + o.h - pad - h, w, h, rot, true};
    }
    return {o.x + o.w * 0.04, o.y + o.h * 0.04, o.w * 0.92, o.h * 0.92, signedRange(r, 4, 18), false};
}

// ---- The pieces the game lays over the background ---------------------------------------------

struct Piece {
    const Placed* src = nullptr;
    Surface own; // the picture as drawn, before anything in front of it was cut away
    Surface pic; // what the game shows: the covered parts cut away
    double rectShare = 1, inkShare = 1;
};

Surface objectPicture(const Placed& o, uint32_t cp, const Room& room, const Rgba& ambient) {
    Surface pic = makeSurface(pixels(o.w), pixels(o.h));
    Context cr = makeContext(pic);
    cairo_translate(cr.get(), -o.x, -o.y);
    sceneGlyph(cr.get(), cp, poseOf(o, room), ambient);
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
    TextStyle st;
    st.face = FontFace::SansBold;
    st.size = o.h;
    st.fill = mix(base, ambient, 0.45);
    st.outline = shade(ambient, 0.5);
    st.outline.a = 0.55;
    std::string glyph(1, static_cast<char>(std::toupper(static_cast<unsigned char>(o.literal.at(0)))));
    double rot = signedRange(r, 14, 36) * M_PI / 180;
    cairo_set_font_face(cr, Fonts::instance().face(st.face));
    cairo_set_font_size(cr, st.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, glyph.c_str(), &ext);
    double c = std::fabs(std::cos(rot)), s = std::fabs(std::sin(rot));
    double bw = ext.width * c + ext.height * s, bh = ext.width * s + ext.height * c;
    double k = std::min(o.w * 0.62 / bw, o.h * 0.62 / bh);
    st.size *= k;
    st.outlineWidth = st.size * 0.025;
    double jx = r.range(-0.1, 0.1) * o.w, jy = r.range(-0.1, 0.1) * o.h;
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

std::vector<uint32_t> decoyGlyphs(const json& art) {
    std::vector<uint32_t> glyphs;
    for (const auto& g : art.at("decoys").at("glyphs"))
        glyphs.push_back(parseCodepoint(g));
    if (glyphs.empty()) throw std::runtime_error("a level recipe without decoys");
    return glyphs;
}

// Decoys stand on the ledges and the floor (scaled by depth) or hang about the walls, allowed to
// overlap a little, so the eye has to scan the clutter.
std::vector<Prop> placeDecoys(const json& art, const Room& room, const std::vector<Placed>& sought,
                              int level) {
    const auto glyphs = decoyGlyphs(art);
    const auto& dec = art.at("decoys");
    const auto& area = art.at("area");
    double ax = area[0], ay = area[1], aw = area[2], ah = area[3];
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
    double ledgeWeight = 2 * ledgeLength * 60 / (aw * ah);
    double floorWeight = room.floor > 0 ? 2 * (room.height - room.floor) * aw / (aw * ah) : 0;
    double standing = std::min(0.85, ledgeWeight + floorWeight);
    double ledgeShare =
        ledgeWeight + floorWeight > 0 ? standing * ledgeWeight / (ledgeWeight + floorWeight) : 0;
    Rng rng(77 + level);
    std::vector<Prop> props;
    auto crowding = [&](const Pose& p) {
        double gap = 1e9, cx = p.x + p.w / 2, cy = p.y + p.h / 2;
        for (const auto& o : props)
            gap = std::min(gap, std::hypot(o.pose.x + o.pose.w / 2 - cx, o.pose.y + o.pose.h / 2 - cy) -
                                    (o.pose.w + p.w) * 0.32);
        return gap;
    };
    for (int i = 0; i < count; ++i) {
        double roll = rng.uniform();
        // A ledge, the floor or a wall, in the shares worked out above.
        bool onLedge = roll < ledgeShare;
        bool onFloor = !onLedge && roll < standing;
        Pose best{};
        double bestGap = -1e18;
        // Best of a few candidates: spread without leaving a grid.
        for (int t = 0; t < 8; ++t) {
            Pose p{};
            if (onLedge) {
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
            } else if (onFloor) {
                double base = rng.range(room.floor + smin * 0.3, room.height - 6);
                double depth = (base - room.floor) / std::max(1.0, room.height - room.floor);
                double s = (smin + (smax - smin) * (0.3 + 0.7 * depth)) * rng.range(0.85, 1.0);
                double cx = rng.range(ax + s / 2, ax + aw - s / 2);
                double rot = rng.uniform() < 0.3 ? signedRange(rng, 25, 85) : signedRange(rng, 0, 6);
                p = {cx - s / 2, base - s, s, s, rot, true};
            } else {
                double s = rng.range(smin, smax);
                p = {rng.range(ax, ax + aw - s),
                     rng.range(ay, ay + ah - s),
                     s * 1.0625,
                     s,
                     signedRange(rng, 0, 22),
                     false};
            }
            double gap = crowding(p);
            if (gap > bestGap) {
                bestGap = gap;
                best = p;
            }
        }
        props.push_back({glyphs[rng.integer(0, static_cast<int>(glyphs.size()) - 1)], best});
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

// Props in front of some objects and letters, each tried at a few distances from its target and
// kept where it hides about a fifth of it without leaving anything less than kMinVisible in sight.
std::vector<Prop> placeFront(const json& art, const std::vector<Layer*>& layers, const Room& room,
                             const Rgba& ambient, int level) {
    const auto glyphs = decoyGlyphs(art);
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
            uint32_t cp = glyphs[rng.integer(0, static_cast<int>(glyphs.size()) - 1)];
            double s = std::max(o.w, o.h) * rng.range(0.75, 1.0);
            double side = rng.uniform() < 0.5 ? -1 : 1, lift = rng.range(0.0, 0.25),
                   rot = signedRange(rng, 0, 8);
            double bottom = std::min(o.y + o.h + lift * s, room.height - 2.0);
            std::optional<Prop> best;
            double bestScore = -1e9;
            for (int step = 0; step < 8; ++step) {
                double cx = (side < 0 ? o.x : o.x + o.w) + side * (-0.25 + 0.12 * step) * s;
                Prop prop{cp, {cx - s / 2, bottom - s, s, s, rot, true}};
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
        out.push_back({{"id", p.src->id}, {"rect", round4(p.rectShare)}, {"ink", round4(p.inkShare)}});
    return out;
}

} // namespace

void generateLevel(const LevelJob& job) {
    json all;
    {
        std::ifstream in(job.sourceDir + "/art/levels.json");
        all = json::parse(in);
    }
    LevelData d = load(job, all);
    const int W = all.at("width"), H = all.at("height");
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
    {
        Context cr = makeContext(bg);
        paintScene(cr.get(), W, H, d.art.at("layers"), 1000 + job.level);
        for (const auto& p : decoys)
            sceneGlyph(cr.get(), p.cp, p.pose, ambient);
        for (const auto& p : front)
            sceneGlyph(cr.get(), p.cp, p.pose, ambient);
        Context fc = makeContext(frontInk);
        for (const auto& p : front)
            paintLit(fc.get(), p.cp, fitGlyph(p.cp, p.pose), ambient);
    }
    for (Layer* layer : {&objects, &letters})
        for (size_t i = 0; i < layer->size(); ++i) {
            Piece& p = (*layer)[i];
            Shares s = sharesOf(p, above(*layer, i), front, ambient);
            p.rectShare = s.rect;
            p.inkShare = s.ink;
            cutAway(p, frontInk.get());
        }

    auto composite = [&](cairo_t* cr, const Layer& layer) {
        for (const auto& p : layer) {
            cairo_set_source_surface(cr, p.pic.get(), p.src->x, p.src->y);
            cairo_paint(cr);
        }
    };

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
            std::string shown = text;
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
        out << json{{"objects", coverReport(objects)}, {"letters", coverReport(letters)}}.dump(1) << "\n";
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
