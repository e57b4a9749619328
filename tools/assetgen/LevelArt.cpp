#include "LevelArt.h"

#include "Audio.h"
#include "Canvas.h"
#include "Rng.h"
#include "ScenePainter.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {

using nlohmann::json;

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
    std::ifstream in(job.sourceDir + "/art/levels.json");
    json all = json::parse(in);
    for (const auto& l : all.at("levels"))
        if (l.at("id").get<int>() == job.level) d.art = l;
    if (d.art.is_null()) throw std::runtime_error("no art recipe for level " + std::to_string(job.level));
    return d;
}

double rotationOf(const std::string& id, double limit) {
    Rng r(Rng::hash(id));
    return r.range(-limit, limit);
}

// One glyph as it sits in the scene: a soft contact shadow, then the glyph in the scene's light.
void sceneGlyph(cairo_t* cr, uint32_t cp, double cx, double cy, double w, double h, double rot,
                const Rgba& ambient) {
    cairo_push_group(cr);
    drawEmoji(cr, cp, cx + w * 0.04, cy + h * 0.05, w, h, rot);
    cairo_set_operator(cr, CAIRO_OPERATOR_IN);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    drawEmojiTinted(cr, cp, cx, cy, w, h, rot, ambient, 0.2);
}

void drawObject(cairo_t* cr, const Placed& o, uint32_t cp, const Rgba& ambient, double ox, double oy) {
    double rot = rotationOf(o.id, 16);
    sceneGlyph(cr, cp, ox + o.w / 2 - o.w * 0.02, oy + o.h / 2 - o.h * 0.025, o.w * 0.92, o.h * 0.92, rot,
               ambient);
}

void drawPreview(cairo_t* cr, const Placed& o, uint32_t cp) {
    double rot = rotationOf(o.id, 16);
    double cx = o.w / 2, cy = o.h / 2, bw = o.w * 0.8, bh = o.h * 0.8;
    // A golden halo made of the glyph's own silhouette, then the glyph in its full colours.
    cairo_push_group(cr);
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8, r = std::min(o.w, o.h) * 0.06;
        drawEmoji(cr, cp, cx + r * std::cos(a), cy + r * std::sin(a), bw, bh, rot);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_IN);
    cairo_set_source_rgba(cr, 1.0, 0.85, 0.3, 0.9);
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    drawEmoji(cr, cp, cx, cy, bw, bh, rot);
}

void drawLetter(cairo_t* cr, const Placed& o, const json& art, double ox, double oy) {
    TextStyle st;
    st.face = FontFace::SerifBold;
    st.size = o.h * 0.95;
    st.fill = parseColour(art.at("letter")[0]);
    st.outline = parseColour(art.at("letter")[1]);
    st.outlineWidth = o.h * 0.04;
    st.shadow = Rgba{0, 0, 0, 0.35};
    st.shadowOffset = o.h * 0.04;
    std::string glyph(1, static_cast<char>(std::toupper(static_cast<unsigned char>(o.literal.at(0)))));
    cairo_save(cr);
    cairo_translate(cr, ox + o.w / 2, oy + o.h / 2);
    cairo_rotate(cr, rotationOf(o.id, 14) * M_PI / 180);
    // Fit the letter's ink box (with its outline) well inside the rectangle.
    cairo_set_font_face(cr, Fonts::instance().face(st.face));
    cairo_set_font_size(cr, st.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, glyph.c_str(), &ext);
    double k = std::min(o.w * 0.78 / ext.width, o.h * 0.78 / ext.height);
    st.size *= k;
    st.outlineWidth *= k;
    drawText(cr, glyph, 0, 0, st);
    cairo_restore(cr);
}

int pixels(double v) {
    return std::max(1, static_cast<int>(std::ceil(v)));
}

void paintBackground(cairo_t* cr, const LevelData& d, int W, int H, int level) {
    paintScene(cr, W, H, d.art.at("layers"), 1000 + level);
    Rgba ambient = parseColour(d.art.at("ambient"));
    const auto& dec = d.art.at("decoys");
    std::vector<uint32_t> glyphs;
    for (const auto& g : dec.at("glyphs"))
        glyphs.push_back(parseCodepoint(g));
    const auto& area = d.art.at("area");
    double ax = area[0], ay = area[1], aw = area[2], ah = area[3];
    double smin = dec.at("size")[0], smax = dec.at("size")[1];
    int count = dec.at("count");
    Rng rng(77 + level);
    struct Spot {
        double x, y, s;
    };
    std::vector<Spot> spots;
    for (int i = 0; i < count; ++i) {
        Spot best{0, 0, 0};
        double bestGap = -1e9;
        // Best of a few candidates: keeps decoys spread without leaving a grid.
        for (int t = 0; t < 12; ++t) {
            double s = rng.range(smin, smax);
            Spot c{rng.range(ax + s / 2, ax + aw - s / 2), rng.range(ay + s / 2, ay + ah - s / 2), s};
            double gap = 1e9;
            for (const auto& o : spots)
                gap = std::min(gap, std::hypot(o.x - c.x, o.y - c.y) - (o.s + c.s) * 0.45);
            if (gap > bestGap) {
                bestGap = gap;
                best = c;
            }
        }
        spots.push_back(best);
    }
    for (size_t i = 0; i < spots.size(); ++i) {
        const auto& s = spots[i];
        sceneGlyph(cr, glyphs[i % glyphs.size()], s.x, s.y, s.s * 1.0625, s.s, rng.range(-22, 22), ambient);
    }
}

} // namespace

void generateLevel(const LevelJob& job) {
    LevelData d = load(job);
    std::ifstream in(job.sourceDir + "/art/levels.json");
    json all = json::parse(in);
    const int W = all.at("width"), H = all.at("height");
    Rgba ambient = parseColour(d.art.at("ambient"));
    const auto& glyphOf = d.art.at("objects");
    const std::string folder = job.outDir + "/levels/level_" + std::to_string(job.level) + "/";

    Surface bg = makeSurface(W, H);
    {
        Context cr = makeContext(bg);
        paintBackground(cr.get(), d, W, H, job.level);
    }

    if (!job.contactDir.empty()) {
        Context cr = makeContext(bg);
        cairo_t* c = cr.get();
        for (const auto& o : d.objects)
            drawObject(c, o, parseCodepoint(glyphOf.at(o.id)), ambient, o.x, o.y);
        for (const auto& o : d.letters)
            drawLetter(c, o, d.art, o.x, o.y);
        TextStyle label;
        label.size = 13;
        label.fill = Rgba{1, 1, 1, 1};
        label.outline = Rgba{0, 0, 0, 1};
        label.outlineWidth = 2;
        auto outline = [&](const Placed& o, Rgba colour, const std::string& text) {
            setSource(c, colour);
            cairo_set_line_width(c, 2);
            cairo_rectangle(c, o.x, o.y, o.w, o.h);
            cairo_stroke(c);
            drawText(c, text, o.x + o.w / 2, o.y + o.h + 8, label);
        };
        int n = 1;
        for (const auto& o : d.objects)
            outline(o, Rgba{1, 0.2, 0.2, 1}, std::to_string(n++) + " " + o.id);
        for (const auto& o : d.letters)
            outline(o, Rgba{0.2, 0.6, 1, 1}, o.id);
        writePng(bg.get(), job.contactDir + "/level_" + std::to_string(job.level) + ".png");
        return;
    }

    writeJpeg(bg.get(), folder + "background.jpg", 90);

    for (const auto& o : d.objects) {
        uint32_t cp = parseCodepoint(glyphOf.at(o.id));
        Surface pic = makeSurface(pixels(o.w), pixels(o.h));
        {
            Context cr = makeContext(pic);
            drawObject(cr.get(), o, cp, ambient, 0, 0);
        }
        writePng(pic.get(), folder + o.imageSrc);
        if (!o.previewSrc.empty()) {
            Surface pre = makeSurface(pixels(o.w), pixels(o.h));
            {
                Context cr = makeContext(pre);
                drawPreview(cr.get(), o, cp);
            }
            writePng(pre.get(), folder + o.previewSrc);
        }
    }
    for (const auto& o : d.letters) {
        Surface pic = makeSurface(pixels(o.w), pixels(o.h));
        {
            Context cr = makeContext(pic);
            drawLetter(cr.get(), o, d.art, 0, 0);
        }
        writePng(pic.get(), folder + o.imageSrc);
    }

    // Level-select thumbnail: the middle of the scene, objects in place, at the tile's picture size.
    {
        const int TW = 140, TH = 165;
        Surface full = makeSurface(W, H);
        Context cr = makeContext(full);
        cairo_set_source_surface(cr.get(), bg.get(), 0, 0);
        cairo_paint(cr.get());
        for (const auto& o : d.objects)
            drawObject(cr.get(), o, parseCodepoint(glyphOf.at(o.id)), ambient, o.x, o.y);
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
