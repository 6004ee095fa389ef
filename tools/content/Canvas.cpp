/*
 * Every shape routine follows one pattern: it works out a pixel box and a coverage function and
 * passes both to paint. Paint clips the box to the picture and calls blend once per pixel centre,
 * and blend composites the colour "over" the stored pixel. Pixels are stored row by row, four
 * bytes each in R, G, B, A order, with straight (not premultiplied) alpha. Shapes are drawn in
 * call order, so each later shape is composited over the earlier ones.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Coverage values outside 0..1 are pinned here, so a coverage function may return any float.
float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// Signed distance from p to a box of half size (hw, hh) centred at 0 with
// corners rounded by r: negative inside.
float roundBoxDistance(float px, float py, float hw, float hh, float r) {
    // q is how far |p| lies beyond the box shrunk by r on each axis. Outside, the distance is the
    // length of q's positive part; inside, it is the larger (negative) component. Example with hw
    // = hh = 10 and r = 0: p = (12, 0) gives q = (2, -10) and distance 2; p = (0, 0) gives -10.
    const float qx = std::fabs(px) - hw + r;
    const float qy = std::fabs(py) - hh + r;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Even-odd rule: a ray from (x, y) towards +x flips `in` at each edge it crosses. j starts at the
// last vertex, so the edge from the last point back to the first is counted.
bool inside(const std::vector<Pt>& poly, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt& a = poly[i];
        const Pt& b = poly[j];
        // The division runs only when the edge straddles y, so b.y - a.y is never zero there.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

}  // namespace

// A positive amount moves each channel that fraction of the way to 255; a negative one scales the
// channel down. Example with c = 100: amount 0.5 gives 178, and -0.5 gives 50. Alpha is kept.
Rgba Rgba::shade(float amount) const {
    auto mix = [amount](uint8_t c) {
        return amount >= 0 ? int(c + (255 - c) * amount + 0.5f) : int(c * (1.f + amount) + 0.5f);
    };
    return Rgba(mix(r), mix(g), mix(b), a);
}

Canvas::Canvas(int width, int height, Rgba fill) : m_width(width), m_height(height) {
    // Four bytes per pixel, with no padding between rows.
    m_pixels.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = fill.r;
        m_pixels[i + 1] = fill.g;
        m_pixels[i + 2] = fill.b;
        m_pixels[i + 3] = fill.a;
    }
}

// x and y must lie inside the picture; unlike blend, this does not check.
Rgba Canvas::at(int x, int y) const {
    const uint8_t* p = &m_pixels[(size_t(y) * m_width + x) * 4];
    return Rgba(p[0], p[1], p[2], p[3]);
}

// Alpha is every fourth byte, starting at index 3.
bool Canvas::opaque() const {
    for (size_t i = 3; i < m_pixels.size(); i += 4)
        if (m_pixels[i] != 255) return false;
    return true;
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    // Pixels off the picture are dropped, so shapes may be drawn partly outside it.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    const float sa = c.a / 255.f * clamp01(coverage);
    // Returning here also keeps oa above zero: with sa > 0, oa >= sa, so the division below never
    // sees 0.
    if (sa <= 0.f) return;
    uint8_t* p = &m_pixels[(size_t(y) * m_width + x) * 4];
    const float da = p[3] / 255.f;
    const float oa = sa + da * (1.f - sa);
    auto channel = [&](uint8_t s, uint8_t d) {
        // Straight-alpha "over": each channel is weighted by its own alpha and divided by the
        // result's alpha. Example: red at alpha 128 over a fully transparent pixel gives da = 0,
        // so the pixel becomes pure red at alpha 128, unmixed with the old colour.
        return uint8_t(std::lround((s * sa + d * da * (1.f - sa)) / oa));
    };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = uint8_t(std::lround(oa * 255.f));
}

void Canvas::paint(int x0, int y0, int x1, int y1, Rgba colour, const std::function<float(float, float)>& coverage) {
    // The box is half-open ([x0, x1) by [y0, y1)) and is clipped here, so callers may pass boxes
    // larger than the picture.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width);
    y1 = std::min(y1, m_height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) blend(x, y, colour, coverage(x + 0.5f, y + 0.5f));
}

// Goes through rect, so a translucent colour blends with the existing pixels rather than replacing
// them.
void Canvas::fill(Rgba colour) { rect(0, 0, float(m_width), float(m_height), colour); }

void Canvas::rect(float x, float y, float w, float h, Rgba colour) {
    paint(int(std::floor(x)), int(std::floor(y)), int(std::ceil(x + w)), int(std::ceil(y + h)), colour,
          [&](float px, float py) {
              // Coverage is the overlap of the unit square around the pixel centre with the
              // rectangle, so fractional edges are partly covered. Example: x = 0.5, w = 1 covers
              // pixels 0 and 1 by half each.
              const float cx = std::min(px + 0.5f, x + w) - std::max(px - 0.5f, x);
              const float cy = std::min(py + 0.5f, y + h) - std::max(py - 0.5f, y);
              return clamp01(cx) * clamp01(cy);
          });
}

void Canvas::roundRect(float x, float y, float w, float h, float radius, Rgba colour) {
    const float cx = x + w / 2, cy = y + h / 2;
    // The radius is capped at half the shorter side: w = 20, h = 10, radius 30 becomes 5, which
    // gives a pill shape.
    radius = std::min(radius, std::min(w, h) / 2);
    paint(int(std::floor(x)), int(std::floor(y)), int(std::ceil(x + w)), int(std::ceil(y + h)), colour,
          [=](float px, float py) { return clamp01(0.5f - roundBoxDistance(px - cx, py - cy, w / 2, h / 2, radius)); });
}

void Canvas::panel(float x, float y, float w, float h, float radius, Rgba fillColour, Rgba border, float bw) {
    // The border box is drawn at full size, and the fill is drawn over it, inset by bw with the
    // radius reduced by bw so the corners stay concentric. A translucent fill is blended over the
    // border colour, so that colour shows through it.
    roundRect(x, y, w, h, radius, border);
    roundRect(x + bw, y + bw, w - 2 * bw, h - 2 * bw, std::max(radius - bw, 0.f), fillColour);
}

void Canvas::disc(float cx, float cy, float r, Rgba colour) {
    // The int casts truncate, so the box is padded by 1 before and 2 after to hold the whole
    // anti-aliased edge.
    paint(int(cx - r - 1), int(cy - r - 1), int(cx + r + 2), int(cy + r + 2), colour, [=](float px, float py) {
        return clamp01(r - std::hypot(px - cx, py - cy) + 0.5f);
    });
}

void Canvas::ring(float cx, float cy, float r, float width, Rgba colour) {
    const float outer = r + width / 2;
    paint(int(cx - outer - 1), int(cy - outer - 1), int(cx + outer + 2), int(cy + outer + 2), colour,
          [=](float px, float py) { return clamp01(width / 2 - std::fabs(std::hypot(px - cx, py - cy) - r) + 0.5f); });
}

void Canvas::polygon(const std::vector<Pt>& poly, Rgba colour) {
    if (poly.size() < 3) return;
    float minx = poly[0].x, maxx = minx, miny = poly[0].y, maxy = miny;
    for (const Pt& p : poly) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    // Four by four samples per pixel.
    paint(int(std::floor(minx)), int(std::floor(miny)), int(std::ceil(maxx)) + 1, int(std::ceil(maxy)) + 1, colour,
          [&](float px, float py) {
              int hits = 0;
              for (int sy = 0; sy < 4; ++sy)
                  for (int sx = 0; sx < 4; ++sx)
                      hits += inside(poly, px - 0.5f + (sx + 0.5f) / 4, py - 0.5f + (sy + 0.5f) / 4);
              return hits / 16.f;
          });
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, Rgba colour) {
    const float r = width / 2;
    const float dx = x1 - x0, dy = y1 - y0;
    // The squared length is floored so that a zero-length line avoids a division by zero and draws
    // a disc of radius width / 2.
    const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    paint(int(std::min(x0, x1) - r - 1), int(std::min(y0, y1) - r - 1), int(std::max(x0, x1) + r + 2),
          int(std::max(y0, y1) + r + 2), colour, [=](float px, float py) {
              // t is the pixel's projection onto the segment, clamped to 0..1, so the ends get
              // round caps.
              const float t = clamp01(((px - x0) * dx + (py - y0) * dy) / len2);
              return clamp01(r - std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) + 0.5f);
          });
}

void Canvas::verticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom) {
    for (int row = std::max(0, int(y)); row < std::min(m_height, int(y + h)); ++row) {
        // t runs from 0 on row y to 1 on row y + h - 1, so the first and last rows are exactly top
        // and bottom. Example: h = 640 gives t = 0 on row 0 and t = 1 on row 639. When h <= 1,
        // every row uses top.
        const float t = h > 1 ? (row - y) / (h - 1) : 0.f;
        auto mix = [t](uint8_t a, uint8_t b) { return int(a + (b - a) * t + 0.5f); };
        // Each row is a one-pixel rect, so a translucent gradient blends over what is already
        // there.
        rect(x, float(row), w, 1.f, Rgba(mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                                         mix(top.a, bottom.a)));
    }
}

void Canvas::draw(const Canvas& other, int x, int y) {
    for (int row = 0; row < other.height(); ++row)
        for (int col = 0; col < other.width(); ++col) {
            const Rgba c = other.at(col, row);
            // Fully transparent pixels are skipped; the others are blended, and any that land off
            // this canvas are dropped by blend.
            if (c.a) blend(x + col, y + row, c);
        }
}

}  // namespace content
