/*
 * Supplies the drawing and picture-writing helpers of the generator on top of cairo, FreeType,
 * libpng and libjpeg. Text and emoji drawing fetch their fonts and glyph bitmaps from one shared
 * Fonts object, which loads each on first use and keeps it. The text functions and drawEmoji
 * restore the context they are given, while the shape functions only add a path for the caller to
 * fill or stroke. The writers create the target folder and flush the surface before its pixels are
 * read.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {
const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";
} // namespace

// Takes #rrggbb, with alpha 1, or #rrggbbaa. For example #ff800080 gives red 1, green 0.502, blue
// 0 and alpha 0.502. The length is checked first, so the substrings below stay in range.
Rgba parseColour(const std::string& hex) {
    if (hex.size() != 7 && hex.size() != 9) throw std::runtime_error("bad colour " + hex);
    if (hex[0] != '#') throw std::runtime_error("bad colour " + hex);
    auto byte = [&](size_t i) { return std::stoi(hex.substr(i, 2), nullptr, 16) / 255.0; };
    Rgba c{byte(1), byte(3), byte(5), 1.0};
    if (hex.size() == 9) c.a = byte(7);
    return c;
}

// Linear in all four channels: t 0 gives a and t 1 gives b. t is not clamped, so values outside
// 0..1 run past the two colours.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Up to 1 the factor darkens; above 1 the excess is the share of white mixed in, so 1.25 turns a
// channel of 0.6 into 0.7 and 2 or more gives plain white. Alpha is kept either way.
Rgba shade(const Rgba& c, double f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    double t = std::min(1.0, f - 1);
    return mix(c, Rgba{1, 1, 1, c.a}, t);
}

// alphaScale multiplies the colour's own alpha: a half transparent colour with 0.5 is drawn at
// 0.25.
void setSource(cairo_t* cr, const Rgba& c, double alphaScale) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alphaScale);
}

// A new cairo image starts fully transparent, which the callers that paint only part of it rely
// on. Failure shows in the status, as cairo does not return null.
Surface makeSurface(int width, int height) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("surface failed");
    return s;
}

Context makeContext(const Surface& s) {
    return Context(cairo_create(s.get()));
}

// Expects bare hex digits such as 1f3ee; a U+ prefix makes stoul throw.
uint32_t parseCodepoint(const std::string& hex) {
    return static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
}

// Owns both caches. The surfaces and font faces handed out from them are borrowed, so callers must
// not destroy them.
struct Fonts::Impl {
    FT_Library lib = nullptr;
    FT_Face emojiFace = nullptr;
    std::map<uint32_t, cairo_surface_t*> emojis;
    std::map<FontFace, cairo_font_face_t*> faces;

    // The text faces belong to cairo once handed over (it frees them with their font face); the library
    // stays for them until the process ends.
    ~Impl() {
        for (auto& [cp, surface] : emojis)
            cairo_surface_destroy(surface);
        for (auto& [f, face] : faces)
            cairo_font_face_destroy(face);
        if (emojiFace) FT_Done_Face(emojiFace);
    }
};

Fonts::Fonts() : m_impl(std::make_shared<Impl>()) {
    // FreeType calls return 0 on success, so any non-zero result is an error. The emoji font is
    // opened here, which means that drawing plain text needs it too.
    if (FT_Init_FreeType(&m_impl->lib)) throw std::runtime_error("FreeType failed to start");
    if (FT_New_Face(m_impl->lib, kEmojiFont, 0, &m_impl->emojiFace))
        throw std::runtime_error(std::string("cannot open ") + kEmojiFont);
    // The font has one bitmap strike; we scale it ourselves.
    if (m_impl->emojiFace->num_fixed_sizes < 1 || FT_Select_Size(m_impl->emojiFace, 0))
        throw std::runtime_error("emoji font has no bitmap strike");
}

Fonts& Fonts::instance() {
    static Fonts fonts;
    return fonts;
}

// Renders a glyph once and answers later calls from the cache.
cairo_surface_t* Fonts::emoji(uint32_t cp) {
    auto it = m_impl->emojis.find(cp);
    if (it != m_impl->emojis.end()) return it->second;
    FT_Face face = m_impl->emojiFace;
    // Index 0 is the font's missing glyph. The face has a single glyph slot that the next load
    // overwrites, so the pixels are copied into a surface of their own.
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        throw std::runtime_error("emoji missing from font: U+" + std::to_string(cp));
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA) throw std::runtime_error("emoji is not a colour bitmap");
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bm.width, bm.rows);
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards. The
    // copy goes row by row because FreeType's pitch and cairo's stride may differ.
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // FreeType's BGRA is premultiplied, like cairo's ARGB32 on a little-endian machine.
    for (unsigned y = 0; y < bm.rows; ++y)
        std::copy_n(bm.buffer + y * bm.pitch, bm.width * 4, dst + y * stride);
    cairo_surface_mark_dirty(s);
    m_impl->emojis[cp] = s;
    return s;
}

cairo_font_face_t* Fonts::face(FontFace f) {
    auto it = m_impl->faces.find(f);
    if (it != m_impl->faces.end()) return it->second;
    const char* file = "DejaVuSans.ttf";
    switch (f) {
    case FontFace::Sans:
        file = "DejaVuSans.ttf";
        break;
    case FontFace::SansBold:
        file = "DejaVuSans-Bold.ttf";
        break;
    case FontFace::Serif:
        file = "DejaVuSerif.ttf";
        break;
    case FontFace::SerifBold:
        file = "DejaVuSerif-Bold.ttf";
        break;
    case FontFace::Mono:
        file = "DejaVuSansMono-Bold.ttf";
        break;
    }
    FT_Face ft = nullptr;
    std::string path = std::string(kDejaVuDir) + file;
    if (FT_New_Face(m_impl->lib, path.c_str(), 0, &ft)) throw std::runtime_error("cannot open " + path);
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
    // Cairo looks user data up by the address of the key, hence a static one. The callback closes
    // the FreeType face only when cairo drops its last reference, which can be later than our own
    // destroy because cairo caches scaled fonts.
    static const cairo_user_data_key_t key{};
    cairo_font_face_set_user_data(cf, &key, ft, [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
    m_impl->faces[f] = cf;
    return cf;
}

// Fits the glyph, after turning it by rot degrees, into the box round (cx, cy) without distorting
// it. A 100x100 glyph at 45 degrees spans 141.4 each way, so a box of 50 gives k 0.354.
void drawEmoji(cairo_t* cr, uint32_t cp, double cx, double cy, double boxW, double boxH, double rot,
               double alpha) {
    cairo_surface_t* img = Fonts::instance().emoji(cp);
    double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    double a = rot * M_PI / 180.0;
    double bw = w * std::fabs(std::cos(a)) + h * std::fabs(std::sin(a));
    double bh = w * std::fabs(std::sin(a)) + h * std::fabs(std::cos(a));
    double k = std::min(boxW / bw, boxH / bh);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    cairo_scale(cr, k, k);
    // Drawing from minus half the size puts the glyph's centre on the origin, so the turn and the
    // scaling both happen about (cx, cy).
    cairo_set_source_surface(cr, img, -w / 2, -h / 2);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// The emoji is drawn into a group of its own, where ATOP lays the tint only over pixels the emoji
// covers. Directly on cr it would also colour whatever was there before. Popping the group brings
// back the caller's operator for the final paint.
void drawEmojiTinted(cairo_t* cr, uint32_t cp, double cx, double cy, double boxW, double boxH, double rot,
                     const Rgba& ambient, double amount) {
    cairo_push_group(cr);
    drawEmoji(cr, cp, cx, cy, boxW, boxH, rot);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    setSource(cr, ambient, amount);
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Changes the context's font for good, so callers save the context first.
static void layoutFont(cairo_t* cr, const TextStyle& st, double size) {
    cairo_set_font_face(cr, Fonts::instance().face(st.face));
    cairo_set_font_size(cr, size);
}

// Centres the visible ink on (cx, cy), not the baseline, so words with and without descenders get
// different baselines. A maxWidth of 0 means no limit; longer text is shrunk, never wrapped.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle st, double maxWidth) {
    cairo_save(cr);
    layoutFont(cr, st, st.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Outline and shadow shrink with the letters to keep their proportions: text 300 wide with a
    // limit of 200 goes from size 30 to 20 and its outline from 3 to 2. It is measured again
    // because the position below depends on the new extents.
    if (maxWidth > 0 && ext.width > maxWidth) {
        double k = maxWidth / ext.width;
        st.size *= k;
        st.outlineWidth *= k;
        st.shadowOffset *= k;
        layoutFont(cr, st, st.size);
        cairo_text_extents(cr, text.c_str(), &ext);
    }
    // The bearings lead from the text origin to the corner of the ink. With x_bearing 2, width 100
    // and cx 210, x is 158 and the ink covers 160 to 260.
    double x = cx - (ext.x_bearing + ext.width / 2), y = cy - (ext.y_bearing + ext.height / 2);
    // The shadow goes first so that the text lies over it, and it gets the outline's width too, to
    // match the outlined letters.
    if (st.shadow.a > 0 && st.shadowOffset != 0) {
        cairo_move_to(cr, x + st.shadowOffset, y + st.shadowOffset);
        cairo_text_path(cr, text.c_str());
        setSource(cr, st.shadow);
        if (st.outlineWidth > 0) {
            cairo_set_line_width(cr, st.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (st.outlineWidth > 0 && st.outline.a > 0) {
        setSource(cr, st.outline);
        // A stroke is centred on the path, so half of it falls inside the letter and is covered by
        // the fill. Doubling the width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setSource(cr, st.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Breaks at white space only, so line breaks and repeated spaces in the text become single spaces.
// A word wider than the limit gets a line to itself uncut, and blank text gives no lines.
std::vector<std::string> wrapLines(cairo_t* cr, const std::string& text, double width, const TextStyle& st) {
    cairo_save(cr);
    layoutFont(cr, st, st.size);
    std::istringstream words(text);
    std::string word, line;
    std::vector<std::string> lines;
    while (words >> word) {
        std::string trial = line.empty() ? word : line + " " + word;
        cairo_text_extents_t ext;
        cairo_text_extents(cr, trial.c_str(), &ext);
        if (ext.x_advance > width && !line.empty()) {
            lines.push_back(line);
            line = word;
        } else {
            line = trial;
        }
    }
    if (!line.empty()) lines.push_back(line);
    cairo_restore(cr);
    return lines;
}

// y is the top of the block, with the first baseline one font size below, and the result is the
// height used. Three lines of size 10 with lineGap 1.5 sit at y + 10, 25 and 40 and return 45;
// blank text returns 0.
double drawWrapped(cairo_t* cr, const std::string& text, double x, double y, double width,
                   const TextStyle& st, double lineGap) {
    const std::vector<std::string> lines = wrapLines(cr, text, width, st);
    cairo_save(cr);
    layoutFont(cr, st, st.size);
    double lineHeight = st.size * lineGap;
    // All shadows are drawn before any text, so that no line's shadow falls on the letters of
    // another.
    if (st.shadow.a > 0 && st.shadowOffset != 0) {
        setSource(cr, st.shadow);
        for (size_t i = 0; i < lines.size(); ++i) {
            cairo_move_to(cr, x + st.shadowOffset, y + st.size + i * lineHeight + st.shadowOffset);
            cairo_show_text(cr, lines[i].c_str());
        }
    }
    setSource(cr, st.fill);
    for (size_t i = 0; i < lines.size(); ++i) {
        cairo_move_to(cr, x, y + st.size + i * lineHeight);
        cairo_show_text(cr, lines[i].c_str());
    }
    cairo_restore(cr);
    return lines.size() * lineHeight;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is held to half the shorter side, or the corners would overlap: 40x10 with r 8 is
    // drawn with r 5, a pill.
    r = std::min({r, w / 2, h / 2});
    // Starts afresh, so that no line is drawn from an earlier current point to the first corner.
    // Cairo itself joins the four arcs with the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Alternates outer and inner corners at equal angles: 5 points make 10 corners, 36 degrees apart.
// At rotation 0 the first tip points right; as y grows downwards, -90 turns it up.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        double a = rotationDeg * M_PI / 180.0 + i * M_PI / points;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void ensureParent(const std::string& path) {
    std::filesystem::path p(path);
    // A bare file name has no parent, and create_directories would fail on an empty path. Folders
    // that already exist are no error.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
}

void writePng(cairo_surface_t* s, const std::string& path) {
    ensureParent(path);
    cairo_surface_flush(s);
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

// Takes ARGB32 or RGB24 and writes RGBA or RGB to match, with no row filter and the highest
// compression level.
void writePngUnfiltered(cairo_surface_t* s, const std::string& path) {
    ensureParent(path);
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    if (!alpha && cairo_image_surface_get_format(s) != CAIRO_FORMAT_RGB24)
        throw std::runtime_error("cannot write " + path + ": not an RGB picture");
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Straight (not premultiplied) colour, rounded as PNG writers do, so the pixels match writePng's.
    const int channels = alpha ? 4 : 3;
    // All rows are converted before libpng starts, so the error jump below does not skip the
    // construction or destruction of this vector.
    std::vector<png_byte> rows(std::size_t(w) * std::size_t(h) * std::size_t(channels));
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        png_byte* out = rows.data() + std::size_t(y) * std::size_t(w) * std::size_t(channels);
        for (int x = 0; x < w; ++x, out += channels) {
            const std::uint32_t px = in[x];
            // RGB24 leaves the top byte undefined, so it must not be read as alpha.
            const unsigned a = alpha ? px >> 24 : 255;
            const unsigned c[3] = {(px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF};
            // Undoes the premultiplication, where adding a / 2 rounds to nearest: 64 at alpha 128
            // gives (16320 + 64) / 128 = 128. Alpha 0 is handled apart to avoid dividing by zero.
            for (int i = 0; i < 3; ++i)
                out[i] = png_byte(a == 0 ? 0 : a == 255 ? c[i] : (c[i] * 255 + a / 2) / a);
            if (alpha) out[3] = png_byte(a);
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports later errors by jumping back here, so this one branch cleans up for all of
    // them. info is also null when png is, which keeps png_jmpbuf from being reached without a
    // png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, rows.data() + std::size_t(y) * std::size_t(w) * std::size_t(channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show up here.
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
}

// JPEG has no alpha. The premultiplied colours are written as they are, so transparent parts look
// as if laid over black.
void writeJpeg(cairo_surface_t* s, const std::string& path, int quality) {
    ensureParent(path);
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that has to be set before this call, and the
    // quality after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(w * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < w; ++x) {
            row[x * 3] = (px[x] >> 16) & 0xff;
            row[x * 3 + 1] = (px[x] >> 8) & 0xff;
            row[x * 3 + 2] = px[x] & 0xff;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Writes the remaining data through f, so it must run before the file is closed.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

// Each axis has its own factor, so the picture is stretched when the proportions differ: 200x100
// to 100x100 scales by 0.5 and 1.
Surface scaled(cairo_surface_t* src, int width, int height) {
    Surface out = makeSurface(width, height);
    Context cr = makeContext(out);
    double sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
    cairo_scale(cr.get(), width / sw, height / sh);
    cairo_set_source_surface(cr.get(), src, 0, 0);
    // The filter belongs to the current source pattern, so it can only be set once the source is
    // in place.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BEST);
    cairo_paint(cr.get());
    return out;
}

} // namespace assetgen
