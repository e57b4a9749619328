/*
 * Turns the pixels of an ARGB8888 surface into floats, runs each filter of a list over them and
 * packs the result back into the same surface. Glow and shadow share one path: the alpha plane is
 * blurred, shifted, coloured and composited with the source, while the bevel compares two shifted
 * samples of one blurred plane. The padding functions repeat the radius and pass arithmetic of the
 * blur, so a change to one must be made in the other. Masking and alpha conversion work directly
 * on the packed pixels. The filters expect straight alpha, so premultiplied pixels have to go
 * through unpremultiply() first.
 */
#include "platform/render/FilterProcessor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Straight-alpha RGBA in 0..1, row-major.
struct Image {
    int w = 0, h = 0;
    std::vector<float> px;
    // The index is computed in std::size_t so that a large picture does not overflow int; x and y
    // are not checked.
    float* at(int x, int y) { return &px[(std::size_t(y) * w + x) * 4]; }
};

Image readSurface(SDL_Surface* s) {
    Image img;
    img.w = s->w;
    img.h = s->h;
    img.px.resize(std::size_t(s->w) * s->h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes and may exceed w * 4, so each row is found through a byte pointer
        // before it is read as 32-bit pixels.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            float* d = img.at(x, y);
            // The packed order is alpha, red, green, blue from the top byte down; the floats are
            // stored red, green, blue, alpha, and writeSurface() reverses this.
            d[0] = float((p >> 16) & 0xFF) / 255.f;
            d[1] = float((p >> 8) & 0xFF) / 255.f;
            d[2] = float(p & 0xFF) / 255.f;
            d[3] = float((p >> 24) & 0xFF) / 255.f;
        }
    }
    SDL_UnlockSurface(s);
    return img;
}

Uint8 toByte(float v) {
    // Clamping comes first because a value outside 0..1 would not fit a byte. Adding 0.5 rounds to
    // nearest, so 0.5 becomes 128 and a byte that no filter changed comes back as it was.
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// The surface must have the size the image was read at, since the loops run over the surface while
// the index uses the image's width.
void writeSurface(const Image& img, SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const float* p = &img.px[(std::size_t(y) * img.w + x) * 4];
            row[x] = (Uint32(toByte(p[3])) << 24) | (Uint32(toByte(p[0])) << 16) |
                     (Uint32(toByte(p[1])) << 8) | Uint32(toByte(p[2]));
        }
    }
    SDL_UnlockSurface(s);
}

using Plane = std::vector<float>;

// One box-blur pass of the given radius along a line, with zero outside.
void boxLine(const float* in, float* out, int n, int stride, int radius) {
    // A zero radius still has to copy, because the caller goes on with the output line.
    if (radius <= 0) {
        for (int i = 0; i < n; ++i)
            out[i * stride] = in[i * stride];
        return;
    }
    const float norm = 1.f / float(2 * radius + 1);
    float sum = 0;
    // Primes the sum with the window around element 0, cut short when the line has fewer elements
    // than the radius.
    for (int i = 0; i <= std::min(radius, n - 1); ++i)
        sum += in[i * stride];
    for (int i = 0; i < n; ++i) {
        out[i * stride] = sum * norm;
        // Slides the window one step by adding the element that enters and taking off the one that
        // leaves, so the cost per element does not grow with the radius. in and out must not
        // overlap: an element already overwritten would still be subtracted later.
        int add = i + radius + 1, drop = i - radius;
        if (add < n) sum += in[add * stride];
        if (drop >= 0) sum -= in[drop * stride];
    }
}

Plane blur(const Plane& src, int w, int h, float blurX, float blurY, int quality) {
    // The blur amount is a width, so half of it is the radius: 4 gives radius 2 and a window of 5
    // pixels. lround takes halves upwards here, so 5 gives radius 3.
    const int rx = std::max(0, int(std::lround(blurX / 2.f)));
    const int ry = std::max(0, int(std::lround(blurY / 2.f)));
    const int passes = std::clamp(quality, 1, 3);
    // The two planes alternate: rows go from a to b, columns from b back to a, so the result is in
    // a after every pass. Repeated box passes come close to a Gaussian blur.
    Plane a = src, b(src.size());
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < h; ++y)
            boxLine(&a[std::size_t(y) * w], &b[std::size_t(y) * w], w, 1, rx);
        for (int x = 0; x < w; ++x)
            boxLine(&b[x], &a[x], h, w, ry);
    }
    return a;
}

Plane alphaPlane(const Image& img) {
    Plane a(std::size_t(img.w) * img.h);
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = img.px[i * 4 + 3];
    return a;
}

// Samples a plane shifted by (dx, dy): result(x, y) = plane(x - dx, y - dy), zero outside.
float sampleShifted(const Plane& p, int w, int h, int x, int y, int dx, int dy) {
    int sx = x - dx, sy = y - dy;
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return 0.f;
    return p[std::size_t(sy) * w + sx];
}

// "Over" in straight alpha: top over bottom, into bottom.
void over(float* bottom, float r, float g, float b, float a) {
    // The bottom's weight is what the top lets through, da * (1 - a). Half-opaque red over solid
    // blue gives oa = 1 and the colour (0.5, 0, 0.5).
    const float da = bottom[3];
    const float oa = a + da * (1 - a);
    // Two fully transparent layers would divide by zero below, so the pixel becomes plain
    // transparent black.
    if (oa <= 0) {
        bottom[0] = bottom[1] = bottom[2] = bottom[3] = 0;
        return;
    }
    bottom[0] = (r * a + bottom[0] * da * (1 - a)) / oa;
    bottom[1] = (g * a + bottom[1] * da * (1 - a)) / oa;
    bottom[2] = (b * a + bottom[2] * da * (1 - a)) / oa;
    bottom[3] = oa;
}

struct Rgb {
    float r, g, b;
};
Rgb rgbOf(std::uint32_t c) {
    return {float((c >> 16) & 0xFF) / 255.f, float((c >> 8) & 0xFF) / 255.f, float(c & 0xFF) / 255.f};
}

// A coloured layer of per-pixel opacity, put beneath or above the source (or alone: knockout).
void composite(Image& img, const Plane& under, Rgb underColour, const Plane& above, Rgb aboveColour,
               bool knockout, bool hideSource) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const std::size_t i = std::size_t(y) * img.w + x;
            float* p = img.at(x, y);
            // The source is copied first because the result is written over the same pixel, and
            // knockout still needs the source alpha after the layers are put together.
            float src[4] = {p[0], p[1], p[2], p[3]};
            float out[4] = {0, 0, 0, 0};
            // An empty plane means that there is no layer on that side; a plane that is given must
            // have one value for each pixel of the image.
            if (!under.empty()) over(out, underColour.r, underColour.g, underColour.b, under[i]);
            if (!hideSource && !knockout) over(out, src[0], src[1], src[2], src[3]);
            if (!above.empty()) over(out, aboveColour.r, aboveColour.g, aboveColour.b, above[i]);
            // Cuts the source's shape out of the layer: a layer opacity of 0.8 over a source alpha
            // of 0.25 leaves 0.6, and a solid source pixel leaves nothing.
            if (knockout) out[3] *= (1 - src[3]);
            std::copy(out, out + 4, p);
        }
}

void glowOrShadow(Image& img, std::uint32_t colour, float alpha, float blurX, float blurY, float strength,
                  int quality, bool inner, bool knockout, bool hideObject, Point off) {
    const int w = img.w, h = img.h;
    const Plane a = alphaPlane(img);
    // The shift is rounded to whole pixels, so the blurred plane is sampled without interpolation.
    const int dx = int(std::lround(off.x)), dy = int(std::lround(off.y));
    Plane layer(a.size());
    if (!inner) {
        const Plane bl = blur(a, w, h, blurX, blurY, quality);
        // Strength is applied and clamped before the filter's alpha, so it can harden the edge but
        // not lift the layer above that alpha. A blurred cover of 0.3 with strength 2 and alpha
        // 0.5 gives 0.6, then 0.3.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                layer[std::size_t(y) * w + x] =
                    std::clamp(sampleShifted(bl, w, h, x, y, dx, dy) * strength, 0.f, 1.f) * alpha;
        composite(img, layer, rgbOf(colour), {}, {}, knockout, hideObject);
    } else {
        // An inner layer spreads inwards from the uncovered area, so the inverse of the alpha is
        // blurred.
        Plane inv(a.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            inv[i] = 1 - a[i];
        const Plane bl = blur(inv, w, h, blurX, blurY, quality);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                // Outside the picture counts as transparent, so the inner edge glows at the border too.
                float v = (x - dx < 0 || y - dy < 0 || x - dx >= w || y - dy >= h)
                              ? 1.f
                              : bl[std::size_t(y - dy) * w + x - dx];
                // Multiplying by the source alpha confines the layer to the shape, which is why
                // padding() asks for no room for inner filters.
                layer[i] = std::clamp(v * strength, 0.f, 1.f) * alpha * a[i];
            }
        composite(img, {}, {}, layer, rgbOf(colour), knockout, hideObject);
    }
}

void bevel(Image& img, const BevelFilter& f) {
    const int w = img.w, h = img.h;
    // Both planes are taken before the loop, which overwrites the image in place; sampling the
    // image itself would mix finished pixels into their neighbours.
    const Plane a = alphaPlane(img);
    const Plane bl = blur(a, w, h, f.blurX, f.blurY, f.quality);
    const Point o = FilterProcessor::offset(f.distance, f.angle);
    const int dx = int(std::lround(o.x)), dy = int(std::lround(o.y));
    const Rgb hc = rgbOf(f.highlightColor), sc = rgbOf(f.shadowColor);
    const bool outer = f.type == BevelFilter::Type::Outer;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            float* p = img.at(x, y);
            // An outer bevel leaves a solid pixel as it is (both tones are nothing there).
            if (outer && a[i] >= 1.f) {
                if (f.knockout) p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            // Edges facing the light (against the offset) see less cover behind them than ahead.
            const float diff =
                sampleShifted(bl, w, h, x, y, dx, dy) - sampleShifted(bl, w, h, x, y, -dx, -dy);
            // Limits the tones to the wanted side of the edge: inside the shape for Inner, outside
            // it for Outer, and both sides for the remaining type.
            float keep = 1.f;
            if (f.type == BevelFilter::Type::Inner)
                keep = a[i];
            else if (outer)
                keep = 1 - a[i];
            // The sign of diff picks the tone, so at most one of the two is above zero. With a
            // shift of 4 to the right, a left edge may read 0.1 at x - 4 and 0.9 at x + 4: diff is
            // -0.8, and strength 1 gives 0.8 of highlight and no shadow.
            const float light = std::clamp(-diff * f.strength, 0.f, 1.f) * f.highlightAlpha * keep;
            const float dark = std::clamp(diff * f.strength, 0.f, 1.f) * f.shadowAlpha * keep;
            float src[4] = {p[0], p[1], p[2], p[3]};
            float out[4] = {0, 0, 0, 0};
            if (outer) {
                // Outside the shape: both tones go beneath the source.
                over(out, sc.r, sc.g, sc.b, dark);
                over(out, hc.r, hc.g, hc.b, light);
                if (!f.knockout) over(out, src[0], src[1], src[2], src[3]);
            } else {
                if (!f.knockout) over(out, src[0], src[1], src[2], src[3]);
                over(out, sc.r, sc.g, sc.b, dark);
                over(out, hc.r, hc.g, hc.b, light);
            }
            std::copy(out, out + 4, p);
        }
}

// Each pass spreads the cover by one radius, so blur 4 at quality 3 reaches 2 * 3 = 6 pixels. The
// rounding and the clamp must stay the same as in blur(), or filtered edges get cut off.
int blurReach(float blur, int quality) {
    return std::max(0, int(std::lround(blur / 2.f))) * std::clamp(quality, 1, 3);
}

} // namespace

Point FilterProcessor::offset(float distance, float angleDegrees) {
    const float rad = angleDegrees * 3.14159265358979f / 180.f;
    return {std::cos(rad) * distance, std::sin(rad) * distance};
}

FilterPadding FilterProcessor::padding(const Filter& filter) {
    FilterPadding p;
    // Rounding the offset up covers the shift that the filters round to nearest. A shadow with
    // blur 4 both ways, quality 1, distance 4 and angle 0 needs 2 pixels left, top and bottom, and
    // 2 + 4 = 6 on the right.
    auto grow = [&p](float blurX, float blurY, int quality, Point off, bool both) {
        const int bx = blurReach(blurX, quality), by = blurReach(blurY, quality);
        // A hair of rounding error (cos 90 degrees) must not add a pixel.
        const int ox = int(std::ceil(std::fabs(off.x) - 1e-3f)),
                  oy = int(std::ceil(std::fabs(off.y) - 1e-3f));
        p.left = bx + ((both || off.x < 0) ? ox : 0);
        p.right = bx + ((both || off.x > 0) ? ox : 0);
        p.top = by + ((both || off.y < 0) ? oy : 0);
        p.bottom = by + ((both || off.y > 0) ? oy : 0);
    };
    std::visit(
        [&](const auto& f) {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, GlowFilter>) {
                if (!f.inner) grow(f.blurX, f.blurY, f.quality, {}, false);
            } else if constexpr (std::is_same_v<T, DropShadowFilter>) {
                if (!f.inner) grow(f.blurX, f.blurY, f.quality, offset(f.distance, f.angle), false);
            } else {
                // The bevel samples along the offset in both directions, so it needs the room on
                // both sides. A type added to the filter variant would also land in this branch.
                if (f.type != BevelFilter::Type::Inner)
                    grow(f.blurX, f.blurY, f.quality, offset(f.distance, f.angle), true);
            }
        },
        filter);
    return p;
}

FilterPadding FilterProcessor::padding(const FilterList& filters) {
    // Each filter works on the previous one's result, so the room adds up.
    FilterPadding total;
    for (const auto& f : filters) {
        FilterPadding p = padding(f);
        total.left += p.left;
        total.top += p.top;
        total.right += p.right;
        total.bottom += p.bottom;
    }
    return total;
}

void FilterProcessor::apply(SDL_Surface* surface, const FilterList& filters) {
    if (!surface || filters.empty() || surface->w <= 0 || surface->h <= 0) return;
    // The list runs on one float image that is packed once at the end, so no rounding to bytes
    // builds up between filters. What a filter spreads past the border is lost, so the surface
    // must already include the padding.
    Image img = readSurface(surface);
    for (const auto& filter : filters) {
        std::visit(
            [&](const auto& f) {
                using T = std::decay_t<decltype(f)>;
                if constexpr (std::is_same_v<T, GlowFilter>) {
                    glowOrShadow(img, f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner,
                                 f.knockout, false, {});
                } else if constexpr (std::is_same_v<T, DropShadowFilter>) {
                    glowOrShadow(img, f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner,
                                 f.knockout, f.hideObject, offset(f.distance, f.angle));
                } else {
                    bevel(img, f);
                }
            },
            filter);
    }
    writeSurface(img, surface);
}

int FilterProcessor::maskCoverage(const Mask& mask, int x, int y) {
    // Four samples per pixel give the ellipse a soft enough edge.
    int inside = 0;
    // The samples sit at the quarter points of the pixel. For a mask that ends at x = 10.5, pixel
    // 10 has its samples at 10.25 inside and those at 10.75 outside, which gives 2.
    for (float sy : {0.25f, 0.75f})
        for (float sx : {0.25f, 0.75f})
            if (mask.contains({float(x) + sx, float(y) + sy})) ++inside;
    return inside;
}

void FilterProcessor::applyMask(SDL_Surface* surface, const Mask& mask) {
    if (!surface) return;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const int inside = maskCoverage(mask, x, y);
            if (inside == 4) continue;
            // The multiplication comes before the division to keep precision: alpha 200 with 3
            // samples inside becomes 150. The colour bits stay as they are, which is right for
            // straight alpha.
            const Uint32 a = (row[x] >> 24) * Uint32(inside) / 4;
            row[x] = (row[x] & 0x00FFFFFF) | (a << 24);
        }
    }
    SDL_UnlockSurface(surface);
}

void FilterProcessor::unpremultiply(SDL_Surface* surface) {
    if (!surface) return;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 a = p >> 24;
            // Alpha 0 would divide by zero, and at alpha 255 both forms are the same.
            if (a == 0 || a == 255) continue;
            // Adding a / 2 rounds to nearest: colour 64 at alpha 128 becomes 128. The cap matters
            // when a colour exceeds its alpha, since a result above 255 would spill into the next
            // channel. A second run over the same pixels would brighten them again.
            auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
    }
    SDL_UnlockSurface(surface);
}

} // namespace platform
