/*
 * Carries a glyph through a pass in two steps. pre_render copies the glyph and lets the subclass
 * measure the copy into m_cbox in 26.6 units; post_render lets the subclass draw the copy into the
 * bitmap and then frees it, whatever the result. Both kinds of drawing end in blend_at, which
 * scales the pass colour's alpha by coverage and blends it over the unit already in the bitmap.
 * Outline passes stroke and translate the outline, then rasterise it through a span callback;
 * bitmap passes walk the 1-bit strike and draw either its set pixels or the ring around them.
 */
#include "RenderPass.h"

#include FT_OUTLINE_H
#include FT_STROKER_H

namespace dfont {

// m_cbox has no default initializer, so this reset() is what zeroes it; m_glyph is already null,
// so nothing is freed. The default colour is opaque white.
BaseRenderPass::BaseRenderPass() { reset(); m_color = ColorRGBA::from_u32(0xFFFFFFFF); }

// Frees a copy left behind when pre_render ran without a matching post_render.
BaseRenderPass::~BaseRenderPass() { reset(); }

void BaseRenderPass::init(const RenderPassParam& param) {
    set_color(param.color);
    set_blender(param.blender);
    set_translate(param.offset_x, param.offset_y);
    set_stroke(param.stroke);
    // An out-of-range blender leaves m_blender null, and post_render then returns -1.
    set_stroke_radius(param.stroke_radius);
}

void BaseRenderPass::reset() {
    if (m_glyph) FT_Done_Glyph(m_glyph);
    m_glyph = nullptr;
    m_cbox = FT_BBox{0, 0, 0, 0};
}

int BaseRenderPass::pre_render(FT_Glyph& glyph) {
    reset();
    // The reset frees any earlier copy and zeroes the box first. A null glyph or a failed copy
    // leaves no copy and returns -1.
    if (!glyph || FT_Glyph_Copy(glyph, &m_glyph) != 0) {
        m_glyph = nullptr;
        return -1;
    }
    // If the subclass measure fails, the copy stays until post_render, reset or the next
    // pre_render frees it.
    return pre_render_impl();
}

int BaseRenderPass::post_render(IBitmap* bitmap, const FT_BBox& box) {
    // The result is -1 without a bitmap, a copy or a blender. The copy is freed in every case, so
    // a second post_render without a new pre_render returns -1.
    int result = (bitmap && m_glyph && m_blender) ? post_render_impl(bitmap, box) : -1;
    if (m_glyph) FT_Done_Glyph(m_glyph);
    m_glyph = nullptr;
    return result;
}

FT_Vector BaseRenderPass::translate() const {
    FT_Vector v;
    v.x = m_offsetX;
    v.y = m_offsetY;
    return v;
}

void BaseRenderPass::set_translate(int x, int y) {
    m_offsetX = x;
    m_offsetY = y;
}

void BaseRenderPass::set_blender(EBlenderType type) {
    m_blender = (type >= 0 && type < BlenderTypeCount) ? PixelBlenders[type] : nullptr;
}

void BaseRenderPass::blend_at(IBitmap* bitmap, int x, int y, int coverage) const {
    ColorRGBA source = m_color;
    // Integer arithmetic truncates: alpha 200 at coverage 128 gives 25600/255 = 100.
    source.a = (uint8_t)(m_color.a * coverage / 255);
    // Bitmap units hold the 32-bit memory image of a ColorRGBA. Callers check the bounds before
    // calling.
    const ColorRGBA dest = ColorRGBA::from_u32(bitmap->get_unit_at(x, y));
    bitmap->set_unit_at(m_blender->blend(source, dest).to_u32(), x, y);
}

// ---------------------------------------------------------------------------
// Outline pass

int OutlineRenderPass::pre_render_impl() {
    // The format is checked before any cast to FT_OutlineGlyph.
    if (m_glyph->format != FT_GLYPH_FORMAT_OUTLINE) return -1;
    int error = decorate();
    if (error) return error;
    error = transform();
    if (error) return error;
    // The box is taken after stroking and moving, so it covers both the border and the offset.
    FT_Outline_Get_CBox(&reinterpret_cast<FT_OutlineGlyph>(m_glyph)->outline, &m_cbox);
    return 0;
}

int OutlineRenderPass::decorate() {
    if (!m_stroke) return 0;
    FT_Stroker stroker = nullptr;
    int error = FT_Stroker_New(m_glyph->library, &stroker);
    if (error) return error;
    // The radius is in 26.6 units, with round caps and joins.
    FT_Stroker_Set(stroker, m_strokeRadius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // inside=false keeps the outside border. destroy=true frees the original glyph and puts the
    // stroked one into m_glyph.
    error = FT_Glyph_StrokeBorder(&m_glyph, stroker, false, true);
    // The stroker is freed whether or not the stroking succeeded.
    FT_Stroker_Done(stroker);
    return error;
}

int OutlineRenderPass::transform() {
    if (m_glyph->format != FT_GLYPH_FORMAT_OUTLINE) return -1;
    // Whole pixels become 26.6 units, so offset_y 2 moves the outline up by 128.
    FT_Outline_Translate(&reinterpret_cast<FT_OutlineGlyph>(m_glyph)->outline, (FT_Pos)m_offsetX * 64,
                         (FT_Pos)m_offsetY * 64);
    return 0;
}

int OutlineRenderPass::post_render_impl(IBitmap* bitmap, const FT_BBox& box) {
    struct Target {
        const OutlineRenderPass* pass;
        IBitmap* bitmap;
        long top;
        long left;
    } target{this, bitmap, box.yMax / 64, box.xMin / 64};
    FT_Raster_Params params{};
    params.source = &reinterpret_cast<FT_OutlineGlyph>(m_glyph)->outline;
    // DIRECT sends anti-aliased spans with coverage 0-255 to gray_spans instead of into a target
    // bitmap.
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
    params.user = &target;
    params.gray_spans = [](int y, int count, const FT_Span* spans, void* user) {
        const Target& t = *static_cast<Target*>(user);
        // FreeType's y grows upward and bitmap rows grow downward. With top 10, y=9 maps to row 0
        // and y=0 maps to row 9.
        const long row = t.top - y - 1;
        if (row < 0 || row >= t.bitmap->height()) return;
        for (int s = 0; s < count; ++s) {
            for (int i = 0; i < spans[s].len; ++i) {
                const long column = spans[s].x - t.left + i;
                if (column < 0) continue;
                // Later pixels of a span lie further right, so the first column past the width
                // ends that span.
                if (column >= t.bitmap->width()) break;
                t.pass->blend_at(t.bitmap, (int)column, (int)row, spans[s].coverage);
            }
        }
    };
    return FT_Outline_Render(m_glyph->library, &reinterpret_cast<FT_OutlineGlyph>(m_glyph)->outline, &params);
}

// ---------------------------------------------------------------------------
// Bitmap pass

int BitmapRenderPass::pre_render_impl() {
    if (m_glyph->format != FT_GLYPH_FORMAT_BITMAP) return -1;
    const FT_BitmapGlyph g = reinterpret_cast<FT_BitmapGlyph>(m_glyph);
    // Strike left plus offset, in 26.6 units. Left 1 with offset 2 gives xMin 192, and width 10
    // then gives xMax 832.
    m_cbox.xMin = ((FT_Pos)g->left + m_offsetX) * 64;
    m_cbox.xMax = m_cbox.xMin + (FT_Pos)g->bitmap.width * 64;
    // With top 12 and no offset, yMax is 13*64 = 832; 13 rows then give yMin 0.
    m_cbox.yMax = ((FT_Pos)g->top + m_offsetY + 1) * 64;
    m_cbox.yMin = m_cbox.yMax - (FT_Pos)g->bitmap.rows * 64;
    // One pixel of padding on every side makes room for the ring that the stroked draw adds around
    // the strike.
    if (m_stroke) {
        m_cbox.xMin -= 64;
        m_cbox.yMin -= 64;
        m_cbox.xMax += 64;
        m_cbox.yMax += 64;
    }
    return 0;
}

int BitmapRenderPass::post_render_impl(IBitmap* bitmap, const FT_BBox& box) {
    return _render(bitmap, box, reinterpret_cast<FT_BitmapGlyph>(m_glyph), m_stroke);
}

namespace {

bool bit_set(const FT_Bitmap& b, int row, int column) {
    // Pixels outside the strike count as unset, so the ring test draws around the strike's edges.
    if (row < 0 || column < 0 || row >= (int)b.rows || column >= (int)b.width) return false;
    // The absolute pitch is the byte stride of one stored row.
    const int pitch = b.pitch < 0 ? -b.pitch : b.pitch;
    // A negative pitch stores the rows from the bottom up.
    const int stored = b.pitch < 0 ? (int)b.rows - 1 - row : row;
    // Bits are most significant first: column 10 is in byte 1 under the mask 0x80>>2 = 0x20.
    return (b.buffer[(size_t)stored * (size_t)pitch + (size_t)(column >> 3)] & (0x80 >> (column & 7))) != 0;
}

// The eight neighbours, in the order the ring is drawn.
const int BORDERTEST[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

}  // namespace

int BitmapRenderPass::_render(IBitmap* bitmap, const FT_BBox& box, FT_BitmapGlyph glyph, bool stroke) {
    const FT_Bitmap& b = glyph->bitmap;
    // Only 1-bit strikes with a buffer are drawn; other pixel modes return -1.
    if (b.pixel_mode != FT_PIXEL_MODE_MONO || !b.buffer) return -1;
    // This gives the pass's offset inside the union box, in pixels. With m_cbox.xMin 128 and
    // box.xMin 0 it is 2; stroking adds 1 to skip the padding column, giving 3.
    const int first_column = (int)((m_cbox.xMin - box.xMin) / 64) + (stroke ? 1 : 0);
    const int first_row = (int)((box.yMax - m_cbox.yMax) / 64) + (stroke ? 1 : 0);
    for (int r = 0; r < (int)b.rows; ++r) {
        for (int c = 0; c < (int)b.width; ++c) {
            if (!bit_set(b, r, c)) continue;
            const int x = first_column + c, y = first_row + r;
            if (!stroke) {
                // The unstroked path checks the bounds itself and draws at full coverage.
                if (x >= 0 && y >= 0 && x < bitmap->width() && y < bitmap->height()) blend_at(bitmap, x, y, 255);
                continue;
            }
            for (const auto& d : BORDERTEST) {
                // Only unset neighbours form the ring. A ring pixel that touches several set
                // pixels is blended once for each of them.
                if (bit_set(b, r + d[1], c + d[0])) continue;
                if (bitmap->check_contains(x + d[0], y + d[1])) blend_at(bitmap, x + d[0], y + d[1], 255);
            }
        }
    }
    return 0;
}

}  // namespace dfont
