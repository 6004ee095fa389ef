/*
 * Opens a FreeType face at a pixel size, or at the nearest fixed strike for bitmap faces. It also
 * gathers the render passes that style the face and renders characters through them into bitmaps
 * with pen metrics. create_font() wraps init() and deletes the object when init fails.
 */
#include "FontInfo.h"

#include <algorithm>
#include <cstdlib>

namespace dfont {

FontInfo* FontInfo::create_font(FT_Library library, const char* path, int face_index, int width, int height,
                                int ppi, int* error) {
    FontInfo* info = new FontInfo();
    const int result = info->init(library, path, face_index, width, height, ppi);
    // The error is written on success too, as 0.
    if (error) *error = result;
    if (result == 0) return info;
    delete info;
    return nullptr;
}

FontInfo::~FontInfo() {
    delete m_renderer;
    if (m_face) FT_Done_Face(m_face);
}

// An exact height returns at once. Otherwise best_difference starts at width, so only a strike
// closer than that can win, else index 0. For heights 12, 16 and 24 with 18 asked, the differences
// 6, 2 and 6 give index 1.
int select_strike(const FT_Bitmap_Size* sizes, int count, int width, int height) {
    int best = 0;
    long best_difference = width;
    for (int i = 0; i < count; ++i) {
        if (sizes[i].height == height) return i;
        const long difference = std::labs((long)sizes[i].height - height);
        if (difference < best_difference) {
            best = i;
            best_difference = difference;
        }
    }
    return best;
}

int FontInfo::init(FT_Library library, const char* path, int face_index, int width, int height, int ppi) {
    if (!library || !path) return -1;
    m_library = library;
    m_path = path;
    int error = FT_New_Face(library, path, face_index, &m_face);
    if (error) {
        m_face = nullptr;
        return error;
    }
    m_ppi = ppi;
    // A zero width or height takes the other's value.
    const int w = width ? width : height;
    const int h = height ? height : width;
    if (!FT_HAS_FIXED_SIZES(m_face) || m_face->num_fixed_sizes <= 0) {
        // Negative sizes are clamped to 0 before the unsigned cast.
        error = FT_Set_Pixel_Sizes(m_face, (FT_UInt)std::max(w, 0), (FT_UInt)std::max(h, 0));
        m_charWidth = w;
        m_charHeight = h;
        m_bitmap = false;
    } else {
        const int strike = select_strike(m_face->available_sizes, m_face->num_fixed_sizes, w, h);
        // Fixed-size faces report the chosen strike's size, not the requested one.
        m_charWidth = m_face->available_sizes[strike].width;
        m_charHeight = m_face->available_sizes[strike].height;
        error = FT_Select_Size(m_face, strike);
        m_bitmap = true;
    }
    if (error) {
        // The face is closed and nulled so the destructor does not close it a second time.
        FT_Done_Face(m_face);
        m_face = nullptr;
    }
    return error;
}

void FontInfo::add_pass(const RenderPassParam& param) {
    if (!m_renderer) m_renderer = new GlyphRenderer();
    m_renderer->add_pass(param);
    // extend grows to the largest offset or stroke reach of any pass, in pixels.
    m_extend = std::max({m_extend, std::abs(param.offset_x), std::abs(param.offset_y)});
    // The 26.6 radius rounds up with a pixel to spare: 64 gives (64 + 64) >> 6 = 2.
    if (param.stroke) m_extend = std::max(m_extend, (int)((param.stroke_radius + 64) >> 6));
}

unsigned long FontInfo::get_char_index(unsigned long charcode) const {
    return m_face ? FT_Get_Char_Index(m_face, charcode) : 0;
}

unsigned long FontInfo::render_charcode(unsigned long charcode, GlyphBitmap& out) {
    const unsigned long index = get_char_index(charcode);
    // Index 0 is FreeType's missing glyph, so the renderer is never run for it.
    if (index == 0) return 0;
    return render_charidx(index, out) == 0 ? index : 0;
}

int FontInfo::render_charidx(unsigned long index, GlyphBitmap& out) {
    if (!m_face || !m_renderer) return -1;
    int error = FT_Load_Glyph(m_face, (FT_UInt)index, FT_LOAD_FORCE_AUTOHINT);
    if (error) return error;
    FT_Glyph glyph = nullptr;
    // The renderer works on a copy of the slot's glyph. The copy is freed right after rendering,
    // whatever the result.
    error = FT_Get_Glyph(m_face->glyph, &glyph);
    if (error) return error;
    IBitmap* bitmap = nullptr;
    FT_Vector origin{0, 0}, advance{0, 0};
    error = m_renderer->render(glyph, &bitmap, &origin, &advance);
    FT_Done_Glyph(glyph);
    if (error) {
        // On failure any partial bitmap is released and out is left untouched.
        if (bitmap) bitmap->release();
        return error;
    }
    out.bitmap = bitmap;
    out.origin_x = (int)origin.x;
    out.origin_y = (int)origin.y;
    out.advance_x = (int)advance.x;
    out.advance_y = (int)advance.y;
    return 0;
}

}  // namespace dfont
