/*
 * Pairs an outline pass with a bitmap pass for every look added, then draws one glyph through the
 * set that fits its format. Each pass measures first, and their boxes join into one pixel-aligned
 * box. One padded bitmap of that size is made, and the passes draw into it in order.
 */
#include "GlyphRenderer.h"

#include <algorithm>

namespace dfont {

GlyphRenderer::~GlyphRenderer() {
    for (IRenderPass* p : m_outlinePasses) delete p;
    for (IRenderPass* p : m_bitmapPasses) delete p;
}

void GlyphRenderer::add_pass(const RenderPassParam& param) {
    OutlineRenderPass* outline = new OutlineRenderPass();
    outline->init(param);
    m_outlinePasses.push_back(outline);
    RenderPassParam bitmapParam = param;
    // For bitmap glyphs any positive radius becomes 64, which is one pixel in 26.6 units.
    if (bitmapParam.stroke_radius > 0) bitmapParam.stroke_radius = 64;
    BitmapRenderPass* bitmap = new BitmapRenderPass();
    bitmap->init(bitmapParam);
    m_bitmapPasses.push_back(bitmap);
}

namespace {

// Turns a typed pass list into base pointers so both glyph formats share the loops below.
template <class Pass>
std::vector<IRenderPass*> as_passes(const std::vector<Pass*>& list) {
    return std::vector<IRenderPass*>(list.begin(), list.end());
}

}  // namespace

int GlyphRenderer::render(FT_Glyph glyph, IBitmap** bitmap, FT_Vector* origin, FT_Vector* advance) {
    if (!glyph || !bitmap || !origin || !advance) return -1;
    std::vector<IRenderPass*> passes;
    if (glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        passes = as_passes(m_outlinePasses);
    else if (glyph->format == FT_GLYPH_FORMAT_BITMAP)
        passes = as_passes(m_bitmapPasses);
    else
        return -1;
    if (passes.empty()) return -1;

    // The union box starts at the pen, so the bitmap always reaches it.
    FT_BBox box{0, 0, 0, 0};
    long radius = 0;
    for (IRenderPass* pass : passes) {
        radius = std::max(radius, pass->stroke_radius());
        const int error = pass->pre_render(glyph);
        if (error) {
            // A failing measure resets every pass, including those not yet measured.
            for (IRenderPass* p : passes) p->reset();
            return error;
        }
        const FT_BBox& c = pass->cbox();
        box.xMin = std::min(box.xMin, c.xMin);
        box.yMin = std::min(box.yMin, c.yMin);
        box.xMax = std::max(box.xMax, c.xMax);
        box.yMax = std::max(box.yMax, c.yMax);
    }
    // Floors the minimums and ceils the maximums to whole pixels, that is, to multiples of 64.
    box.xMin &= ~63L;
    box.yMin &= ~63L;
    box.xMax = (box.xMax + 63) & ~63L;
    box.yMax = (box.yMax + 63) & ~63L;

    // Two extra pixels in each direction hold the padding of 1 on each side: a box of 640 by 768
    // units gives a bitmap of 12 by 14 pixels.
    if (!*bitmap) *bitmap = new Bitmap_32bits((int)((box.xMax - box.xMin) / 64) + 2, (int)((box.yMax - box.yMin) / 64) + 2, 1);
    int result = 0;
    for (IRenderPass* pass : passes) result = pass->post_render(*bitmap, box);

    origin->x = box.xMin / 64;
    origin->y = box.yMax / 64 - 1;
    // The 16.16 advance is cut to pixels and widened by the stroke on both sides: a radius of 64
    // adds (128 + 32) >> 6 = 2.
    advance->x = (glyph->advance.x >> 16) + ((2 * radius + 32) >> 6);
    // The vertical advance is the box height, rounded to pixels.
    advance->y = (box.yMax - box.yMin + 32) >> 6;
    return result;
}

}  // namespace dfont
