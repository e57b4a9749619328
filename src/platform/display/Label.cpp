#include "platform/display/Label.h"

#include "platform/display/TextMeasurer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

void Label::setText(const std::string& text) {
    // Setting the same text again keeps the layout and the picture, so callers may do it often at
    // the cost of a comparison.
    if (text == m_text) return;
    m_text = text;
    changed();
}

void Label::setFormat(const TextFormat& format) {
    if (format == m_format) return;
    m_format = format;
    changed();
}

void Label::setFontFamily(const std::string& family) {
    // The single-field setters edit a copy and hand it to setFormat, whose comparison decides
    // whether anything is invalidated.
    TextFormat f = m_format;
    f.fontFamily = family;
    setFormat(f);
}
void Label::setFontSize(float size) {
    TextFormat f = m_format;
    f.fontSize = size;
    setFormat(f);
}
void Label::setColor(std::uint32_t rgb) {
    TextFormat f = m_format;
    f.color = rgb;
    setFormat(f);
}
void Label::setTextAlign(TextAlign align) {
    TextFormat f = m_format;
    f.align = align;
    setFormat(f);
}
void Label::setLetterSpacing(float spacing) {
    TextFormat f = m_format;
    f.letterSpacing = spacing;
    setFormat(f);
}

void Label::setHorizontalScale(float scale) {
    if (scale == m_horizontalScale) return;
    m_horizontalScale = scale;
    changed();
}

void Label::setMultiline(bool multiline) {
    if (multiline == m_multiline) return;
    m_multiline = multiline;
    changed();
}

// A new measurer can change any width, so the caches are dropped without comparing. Passing null
// goes back to the process-wide measurer.
void Label::setMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    m_measurer = std::move(measurer);
    changed();
}

void Label::setWidth(float width) {
    DisplayObject::setWidth(width);
    changed(); // wrapping and alignment follow the width
}

TextMeasurer& Label::measurer() const {
    return m_measurer ? *m_measurer : TextMeasurer::current();
}

void Label::changed() {
    m_layoutValid = false;
    m_rasterValid = false;
    invalidateContent();
}

float Label::runWidth(const std::string& text) const {
    if (text.empty()) return 0;
    auto& m = measurer();
    if (m_format.letterSpacing == 0) return m.textWidth(m_format, text);
    auto adv = m.advances(m_format, text);
    float w = 0;
    for (float a : adv)
        w += a;
    // Spacing goes between characters, not after the last: three advances of 10 with spacing 2
    // give 34. The size check keeps the unsigned subtraction from wrapping on an empty list.
    return w + m_format.letterSpacing * float(adv.size() > 0 ? adv.size() - 1 : 0);
}

void Label::wrapParagraph(const std::string& p, float wrapWidth,
                          std::vector<std::pair<std::string, float>>& lines) const {
    // Words between single spaces (two spaces in a row leave an empty word between them).
    std::vector<std::string> words;
    for (std::size_t pos = 0; pos <= p.size();) {
        std::size_t sp = p.find(' ', pos);
        if (sp == std::string::npos) sp = p.size();
        words.push_back(p.substr(pos, sp - pos));
        pos = sp + 1;
    }
    // A line is its words joined by spaces, empty words before its first one left out. Words are
    // taken while the line is empty and then while the line with the next word still fits. A line
    // only grows with more words, so the last word that fits is looked for from the previous line's
    // word count rather than measured word by word: a few measurements a line.
    const auto join = [&](std::size_t from, std::size_t to) {
        std::string line;
        for (std::size_t k = from; k < to; ++k)
            line = line.empty() ? words[k] : line + " " + words[k];
        return line;
    };
    const std::size_t n = words.size(); // at least one, maybe empty
    std::size_t perLine = 0;            // words of the previous line; 0 before the first
    for (std::size_t from = 0; from < n;) {
        std::size_t first = from; // up to the first non-empty word, words are taken as they come
        while (first + 1 < n && words[first].empty())
            ++first;
        ++first;
        // Whether the line from `from` with the words before `to` still fits.
        const auto fits = [&](std::size_t to) { return to <= first || runWidth(join(from, to)) <= wrapWidth; };
        // The last `to` that fits lies in [lo, hi): fits(lo) holds, fits(hi) does not (or hi is past n).
        std::size_t lo = first, hi = n + 1;
        const std::size_t guess = std::clamp(from + perLine, first, n);
        if (fits(guess)) {
            lo = guess;
            // Up word by word from the last line's count; on the first line in doubling steps.
            for (std::size_t step = 1; lo < n; step = perLine ? 1 : step * 2) {
                const std::size_t next = std::min(n, lo + step);
                if (!fits(next)) {
                    hi = next;
                    break;
                }
                lo = next;
            }
        } else {
            hi = guess;
            while (hi - 1 > lo && !fits(hi - 1))
                --hi;
            lo = hi - 1;
        }
        while (hi <= n && hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        const std::string line = join(from, lo);
        lines.emplace_back(line, runWidth(line));
        perLine = lo - from;
        from = lo;
    }
}

void Label::layout() const {
    // The explicit width is checked too: clearing it goes through the base class.
    if (m_layoutValid && m_layoutWidth == explicitWidth()) return;
    m_layoutValid = true;
    m_layoutWidth = explicitWidth();
    m_rasterDirty = true;
    m_lines.clear();
    auto& m = measurer();
    m_lineHeight = m.lineHeight(m_format);

    // Paragraphs: broken at line breaks (a "\r\n" pair is one break).
    std::vector<std::string> paragraphs{""};
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        const char c = m_text[i];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n') ++i;
            if (m_multiline)
                paragraphs.emplace_back();
            else
                paragraphs.back() += ' ';
        } else {
            paragraphs.back() += c;
        }
    }

    // Words wrap only inside an explicit width, measured before the stretch.
    const bool wrap = m_multiline && hasExplicitWidth();
    const float wrapWidth = wrap ? std::max(0.f, *explicitWidth() / std::max(m_horizontalScale, 1e-3f)) : 0;
    std::vector<std::pair<std::string, float>> raw;
    for (const auto& p : paragraphs) {
        if (!wrap || runWidth(p) <= wrapWidth) {
            raw.emplace_back(p, runWidth(p));
            continue;
        }
        wrapParagraph(p, wrapWidth, raw);
    }

    float widest = 0;
    for (auto& [t, w] : raw)
        widest = std::max(widest, w * m_horizontalScale);
    m_textWidth = widest;
    m_textHeight = m_text.empty() ? 0 : float(raw.size()) * m_lineHeight;
    const float box = hasExplicitWidth() ? *explicitWidth() : widest;
    float y = 0;
    for (auto& [t, w] : raw) {
        const float sw = w * m_horizontalScale;
        float x = 0;
        if (m_format.align == TextAlign::Center)
            x = (box - sw) / 2;
        else if (m_format.align == TextAlign::Right)
            x = box - sw;
        m_lines.push_back({t, x, y, sw});
        y += m_lineHeight;
    }
}

const std::vector<Label::Line>& Label::lines() const {
    layout();
    return m_lines;
}

float Label::measuredWidth() const {
    layout();
    return m_textWidth;
}

float Label::measuredHeight() const {
    layout();
    return m_textHeight;
}

namespace {
// Puts a run of one colour onto the label's picture, combining coverage.
void blitCoverage(SDL_Surface* dst, SDL_Surface* src, int ox, int oy) {
    SDL_LockSurface(dst);
    SDL_LockSurface(src);
    for (int y = 0; y < src->h; ++y) {
        const int ty = oy + y;
        // Rows and columns outside the target are skipped, so a run may stick out without writing
        // beyond the pixels.
        if (ty < 0 || ty >= dst->h) continue;
        auto* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            const int tx = ox + x;
            if (tx < 0 || tx >= dst->w) continue;
            const Uint32 s = srow[x];
            const Uint32 sa = s >> 24;
            if (sa == 0) continue;
            const Uint32 da = drow[tx] >> 24;
            // Coverage adds up as in source-over blending: 128 over 128 gives 128 + 63 = 191, and
            // the sum cannot pass 255. The colour can simply be copied because the runs of a label
            // share one.
            const Uint32 a = sa + da * (255 - sa) / 255;
            drow[tx] = (a << 24) | (s & 0x00FFFFFF);
        }
    }
    SDL_UnlockSurface(src);
    SDL_UnlockSurface(dst);
}
} // namespace

Rect Label::drawingBounds() const {
    layout();
    // The text's picture holds the box and the widest line, and reaches left for a line aligned past
    // the box's start.
    Rect box = contentBounds().united({0, 0, m_textWidth, m_textHeight});
    // A run comes out at most a little wider than measured (hinting, overhanging glyphs).
    const float slack = m_lineHeight / 2;
    for (const auto& line : m_lines)
        if (!line.text.empty())
            box = box.united({line.x - slack, line.y, line.width + 2 * slack, m_lineHeight});
    return box;
}

void Label::draw(Renderer& renderer, const Matrix& matrix, float alpha) {
    layout();
    if (m_rasterDirty) {
        m_rasterDirty = false;
        m_rasterValid = false;
    }
    if (m_lines.empty() || m_text.empty()) return;
    // Drawn at the output's scale (in quarter steps) so that text stays crisp when scaled.
    const float outScale = std::max(matrix.scaleX(), matrix.scaleY());
    // Rounding to quarters lets a gradual zoom reuse the picture within a step: 1.3 becomes 1.25.
    // The limits of 0.25 and 8 bound the font size asked for and the size of the picture.
    float scale = std::max(0.25f, std::round(outScale * 4.f) / 4.f);
    scale = std::min(scale, 8.f);
    if (!m_rasterValid || scale != m_rasterScale) {
        // Marked valid before the work starts, so if no canvas can be made, later draws at this
        // scale return early instead of trying again.
        m_rasterValid = true;
        m_rasterScale = scale;
        m_raster.reset();
        auto& m = measurer();
        const float hs = std::max(m_horizontalScale, 1e-3f);
        // The picture holds the lines unstretched; the stretch is applied when drawing it.
        const float boxW = std::max(width(), m_textWidth) / hs;
        const int boxPx = std::max(1, int(std::ceil(boxW * scale)));
        const int h = std::max(1, int(std::ceil(m_textHeight * scale)));
        // A run drawn at a small scale can come out wider than its measured line (glyphs are hinted
        // to whole pixels); it keeps its alignment and the picture grows to hold it, so no glyph is
        // cut at the box's edge.
        struct Run {
            SDL_Surface* surface;
            int x, y;
        };
        std::vector<Run> runs;
        for (const auto& line : m_lines) {
            const float lx = line.x / hs;
            const int y = int(std::lround(line.y * scale));
            if (m_format.letterSpacing == 0) {
                if (SDL_Surface* run = m.renderRun(m_format, line.text, scale)) {
                    // A run of 43 pixels for a line measured at 40 moves left by 3 when
                    // right-aligned, keeping its right edge in place, and by 1 when centred.
                    const int over = run->w - int(std::lround(line.width / hs * scale));
                    const int shift = over <= 0                             ? 0
                                      : m_format.align == TextAlign::Center ? over / 2
                                      : m_format.align == TextAlign::Right  ? over
                                                                            : 0;
                    runs.push_back({run, int(std::lround(lx * scale)) - shift, y});
                }
                continue;
            }
            // Spaced text is painted one character at a time. The pen position stays in unrounded
            // label units and is rounded only for placing, so rounding errors do not pile up along
            // the line.
            const auto chars = TextMeasurer::characters(line.text);
            const auto adv = m.advances(m_format, line.text);
            float x = lx;
            for (std::size_t i = 0; i < chars.size(); ++i) {
                if (SDL_Surface* run = m.renderRun(m_format, chars[i], scale))
                    runs.push_back({run, int(std::lround(x * scale)), y});
                x += (i < adv.size() ? adv[i] : 0) + m_format.letterSpacing;
            }
        }
        // The picture covers at least the box. With a box of 100 and a run starting at -2, left is
        // -2 and the width 102; the run is then painted at column 0, and m_rasterLeft moves the
        // picture back when it is drawn.
        int left = 0, right = boxPx;
        for (const auto& run : runs) {
            left = std::min(left, run.x);
            right = std::max(right, run.x + run.surface->w);
        }
        const int w = right - left;
        m_rasterLeft = float(left) / scale * hs;
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The canvas has to start fully transparent, since blitCoverage adds to the alpha it finds
        // there.
        if (canvas) SDL_FillRect(canvas, nullptr, 0);
        for (const auto& run : runs) {
            if (canvas) blitCoverage(canvas, run.surface, run.x - left, run.y);
            // The surfaces from renderRun are owned here and must be freed even when there is no
            // canvas to paint on.
            SDL_FreeSurface(run.surface);
        }
        if (!canvas) return;
        if (runs.empty()) {
            SDL_FreeSurface(canvas);
            // A measurer that cannot draw (tests) still shows where the text is.
            m_raster = Texture::blank(w, h);
        } else {
            m_raster = Texture::fromSurface(canvas);
        }
    }
    if (!m_raster) return;
    const float hs = std::max(m_horizontalScale, 1e-3f);
    // The size comes from the picture's own pixels, not from the measured box, so rounding up does
    // not squeeze the glyphs. A picture 250 wide at scale 1.25 and stretch 2 is drawn 400 wide;
    // the height takes no stretch.
    const Rect dst{m_rasterLeft, 0, float(m_raster->width()) / scale * hs, float(m_raster->height()) / scale};
    renderer.drawTexture(*m_raster, {0, 0, float(m_raster->width()), float(m_raster->height())}, dst, matrix,
                         alpha, true);
}

} // namespace platform
