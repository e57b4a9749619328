/*
 * Gathers pictures as named frames, then packs them into one PNG sheet with an XML list of where
 * each one lies. add() crops a picture, remembers how far it was cut and links it to the frame
 * before it when both are alike. write() places only the frames without such a link, and gives a
 * linked frame the rectangle of the one it points to. The order of add() calls therefore decides
 * which repeats are found, and it is also the order of the XML entries.
 */
#include "Atlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace {

// Compares row by row, only the w * 4 bytes of real pixels, because the strides may differ and
// padding may hold anything. The size test comes first so that memcmp stays inside both pictures.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return false;
    int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    const unsigned char* da = cairo_image_surface_get_data(a);
    const unsigned char* db = cairo_image_surface_get_data(b);
    for (int y = 0; y < h; ++y)
        if (std::memcmp(da + y * sa, db + y * sb, w * 4) != 0) return false;
    return true;
}

// Makes text fit for a double-quoted attribute. Going byte by byte is fine for UTF-8, whose
// multi-byte characters hold no ASCII bytes.
std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

void SheetBuilder::add(const std::string& name, const Surface& src, bool trim) {
    cairo_surface_flush(src.get());
    int w = cairo_image_surface_get_width(src.get()), h = cairo_image_surface_get_height(src.get());
    int stride = cairo_image_surface_get_stride(src.get());
    const unsigned char* data = cairo_image_surface_get_data(src.get());
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (trim) {
        // The box starts inside out, so the first visible pixel sets all four sides; x1 and y1 are
        // exclusive. A lone pixel at (3, 5) gives 3..4 by 5..6.
        x0 = w, y0 = h, x1 = 0, y1 = 0;
        for (int y = 0; y < h; ++y) {
            // ARGB32 keeps alpha in the top byte of each native 32-bit word, so even the faintest
            // pixel counts as visible.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x)
                if (row[x] >> 24) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y + 1);
                }
        }
        if (x1 <= x0 || y1 <= y0) x0 = y0 = 0, x1 = y1 = 1; // fully transparent: keep one pixel
    }
    Frame f;
    f.name = name;
    f.pixels = makeSurface(x1 - x0, y1 - y0);
    {
        Context cr = makeContext(f.pixels);
        cairo_set_source_surface(cr.get(), src.get(), -x0, -y0);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
    }
    cairo_surface_flush(f.pixels.get());
    // Offsets are zero or negative. A 100x80 picture visible from (10, 4) up to (60, 70) is stored
    // as 50x66 with offset -10, -4 and full size 100x80.
    f.offsetX = -x0;
    f.offsetY = -y0;
    f.fullW = w;
    f.fullH = h;
    f.trimmed = (x0 != 0 || y0 != 0 || x1 != w || y1 != h);
    // A link goes to the first frame of a run, never to another link: with frames 0, 1 and 2
    // alike, both 1 and 2 get sameAs 0. write() relies on this, as only unlinked frames receive a
    // position.
    if (!m_frames.empty()) {
        const Frame& prev = m_frames.back();
        if (prev.offsetX == f.offsetX && prev.offsetY == f.offsetY && prev.fullW == f.fullW &&
            prev.fullH == f.fullH && samePixels(prev.pixels.get(), f.pixels.get()))
            f.sameAs = prev.sameAs >= 0 ? prev.sameAs : static_cast<int>(m_frames.size() - 1);
    }
    m_frames.push_back(std::move(f));
}

void SheetBuilder::write(const std::string& pngPath, const std::string& xmlPath,
                         const std::string& imageName) const {
    // Shelf packing, tallest first, into a sheet at most 2048 wide.
    const int pad = 2, maxW = 2048;
    std::vector<int> order;
    for (size_t i = 0; i < m_frames.size(); ++i)
        if (m_frames[i].sameAs < 0) order.push_back(static_cast<int>(i));
    // Tallest first wastes less height on each shelf; the stable sort keeps frames of equal height
    // in the order they were added.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return cairo_image_surface_get_height(m_frames[a].pixels.get()) >
               cairo_image_surface_get_height(m_frames[b].pixels.get());
    });
    struct Pos {
        int x = 0, y = 0;
    };
    std::vector<Pos> pos(m_frames.size());
    int x = pad, y = pad, shelf = 0, sheetW = 0;
    for (int i : order) {
        int w = cairo_image_surface_get_width(m_frames[i].pixels.get());
        int h = cairo_image_surface_get_height(m_frames[i].pixels.get());
        // With frames 1000 wide, the first two start at x 2 and 1004; the third would end past
        // 2048, so it opens a new shelf below the tallest frame of this one.
        if (x + w + pad > maxW) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        pos[i] = {x, y};
        x += w + pad;
        shelf = std::max(shelf, h);
        sheetW = std::max(sheetW, x);
    }
    int sheetH = y + shelf + pad;
    // With no frames sheetW is still 0, and cairo gets a width of 1 instead.
    Surface sheet = makeSurface(std::max(sheetW, 1), std::max(sheetH, 1));
    {
        Context cr = makeContext(sheet);
        for (int i : order) {
            cairo_set_source_surface(cr.get(), m_frames[i].pixels.get(), pos[i].x, pos[i].y);
            cairo_paint(cr.get());
        }
    }
    writePngUnfiltered(sheet.get(), pngPath);

    ensureParent(xmlPath);
    std::ofstream out(xmlPath);
    if (!out) throw std::runtime_error("cannot write " + xmlPath);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" << escapeXml(imageName)
        << "\">\n";
    for (size_t i = 0; i < m_frames.size(); ++i) {
        const Frame& f = m_frames[i];
        // A linked frame's own pos entry was never filled in, so both position and size are read
        // through src.
        int src = f.sameAs >= 0 ? f.sameAs : static_cast<int>(i);
        const Frame& s = m_frames[src];
        out << "    <SubTexture name=\"" << escapeXml(f.name) << "\" x=\"" << pos[src].x << "\" y=\""
            << pos[src].y << "\" width=\"" << cairo_image_surface_get_width(s.pixels.get()) << "\" height=\""
            << cairo_image_surface_get_height(s.pixels.get()) << "\"";
        if (s.trimmed)
            out << " frameX=\"" << s.offsetX << "\" frameY=\"" << s.offsetY << "\" frameWidth=\"" << s.fullW
                << "\" frameHeight=\"" << s.fullH << "\"";
        out << "/>\n";
    }
    out << "</TextureAtlas>\n";
}

} // namespace assetgen
