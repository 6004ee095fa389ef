// An RGBA picture in memory with the few drawing operations the programmer
// art needs: flat fills, rounded boxes with borders, discs, rings,
// polygons, lines and vertical gradients, all anti-aliased by coverage and
// blended "over" what is there. Coordinates are pixels, y downwards, with
// pixel centres at +0.5. One thread; no global state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace content {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    Rgba() = default;
    constexpr Rgba(int r_, int g_, int b_, int a_ = 255)
        : r(uint8_t(r_)), g(uint8_t(g_)), b(uint8_t(b_)), a(uint8_t(a_)) {}
    Rgba withAlpha(int alpha) const { return Rgba(r, g, b, alpha); }
    // Towards white (amount > 0) or black (amount < 0), amount in -1..1.
    Rgba shade(float amount) const;
};

struct Pt {
    float x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = Rgba(0, 0, 0, 0));

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    Rgba at(int x, int y) const;
    bool opaque() const;

    // Blends colour over pixel (x, y) with the coverage (0..1).
    void blend(int x, int y, Rgba colour, float coverage = 1.f);
    void fill(Rgba colour);
    void rect(float x, float y, float w, float h, Rgba colour);
    void roundRect(float x, float y, float w, float h, float radius, Rgba colour);
    // A rounded box with a border of the given width drawn inside its edge.
    void panel(float x, float y, float w, float h, float radius, Rgba fillColour, Rgba border, float borderWidth);
    void disc(float cx, float cy, float r, Rgba colour);
    void ring(float cx, float cy, float r, float width, Rgba colour);
    void polygon(const std::vector<Pt>& points, Rgba colour);
    void line(float x0, float y0, float x1, float y1, float width, Rgba colour);
    void verticalGradient(float x, float y, float w, float h, Rgba top, Rgba bottom);
    // Copies another canvas over this one at (x, y), blended.
    void draw(const Canvas& other, int x, int y);

    // Coverage painting: the function answers 0..1 for a pixel centre.
    void paint(int x0, int y0, int x1, int y1, Rgba colour, const std::function<float(float, float)>& coverage);

private:
    int m_width, m_height;
    std::vector<uint8_t> m_pixels;
};

}  // namespace content
