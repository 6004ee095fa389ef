// One opened font face at one size, with the passes that give its glyphs
// their look. Created by the font factory and never destroyed while the
// process runs (catalogs keep pointers to it).
//
// render_charcode() is virtual so that tests can stand in a face with fixed
// metrics. Main thread only.
#pragma once

#include <string>

#include "Bitmap.h"
#include "GlyphRenderer.h"

namespace dfont {

class FontInfo {
public:
    // Opens the face and sizes it; null (and *error, when given, the
    // FreeType error, or -1 for a null library or path) on failure.
    static FontInfo* create_font(FT_Library library, const char* path, int face_index, int width, int height,
                                 int ppi, int* error = nullptr);

    FontInfo() = default;
    virtual ~FontInfo();
    FontInfo(const FontInfo&) = delete;
    FontInfo& operator=(const FontInfo&) = delete;

    // 0 on success, else the error (the face is closed again).
    int init(FT_Library library, const char* path, int face_index, int width, int height, int ppi);

    // Appends a pass and widens extend_pt to hold its offset or stroke.
    void add_pass(const RenderPassParam& param);

    // Renders the character into out (out.bitmap is the caller's to
    // release). The glyph index, or 0 when the face has no such character
    // or rendering fails (out is then left without a bitmap).
    virtual unsigned long render_charcode(unsigned long charcode, GlyphBitmap& out);
    unsigned long get_char_index(unsigned long charcode) const;
    // 0 on success.
    int render_charidx(unsigned long index, GlyphBitmap& out);

    const std::string& path() const { return m_path; }
    bool is_bitmap() const { return m_bitmap; }
    int char_width_pt() const { return m_charWidth; }
    int char_height_pt() const { return m_charHeight; }
    int ppi() const { return m_ppi; }
    int extend_pt() const { return m_extend; }
    FT_Face face() const { return m_face; }
    GlyphRenderer* renderer() const { return m_renderer; }

protected:
    FT_Library m_library = nullptr;
    std::string m_path;
    bool m_bitmap = false;
    int m_charWidth = 0;
    int m_charHeight = 0;
    int m_ppi = 0;
    int m_extend = 0;
    FT_Face m_face = nullptr;
    GlyphRenderer* m_renderer = nullptr;
};

// The strike a fixed-size face is opened at: the first whose height equals
// the requested one, else the closest in height (closer than the requested
// width), else the first.
int select_strike(const FT_Bitmap_Size* sizes, int count, int width, int height);

}  // namespace dfont
