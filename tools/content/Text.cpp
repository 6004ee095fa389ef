/*
 * Measures and draws UTF-8 labels with one FreeType face opened by the constructor. width, fit and
 * draw walk the decoded code points the same way: they add kerning between two known glyphs and
 * then each glyph's advance, in 1/64-pixel units. width also sets the face's pixel size, and draw
 * relies on that for the ascent and descent it reads next. fit calls width repeatedly while
 * shrinking the size.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <vector>

namespace content {
namespace {

std::vector<unsigned> decodeUtf8(const std::string& s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes (110xxxxx one, 1110xxxx
        // two, 11110xxx three). Any other byte, or a sequence cut off by the end of the text, is
        // skipped one byte at a time.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + size_t(extra) >= s.size())) {
            ++i;
            continue;
        }
        // Masking with 0x3F >> extra keeps the lead byte's payload bits: 5 for two-byte, 4 for
        // three-byte and 3 for four-byte sequences.
        unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace

TextPainter::TextPainter(const std::string& fontFile) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        fprintf(stderr, "contentgen: FreeType did not start\n");
        return;
    }
    // Stored before the face is opened, so the destructor still releases the library when the font
    // fails.
    m_library = library;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
        fprintf(stderr, "contentgen: font %s cannot be opened; give another with --font FILE\n", fontFile.c_str());
        return;
    }
    m_face = face;
}

TextPainter::~TextPainter() {
    if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

int TextPainter::width(const std::string& text, int pixelSize) {
    if (!m_face) return 0;
    FT_Face face = static_cast<FT_Face>(m_face);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    long pen = 0;
    FT_UInt previous = 0;
    for (unsigned cp : decodeUtf8(text)) {
        const FT_UInt glyph = FT_Get_Char_Index(face, cp);
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            pen += kern.x;
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
        previous = glyph;
    }
    // Rounds the fixed-point pen up to whole pixels; e.g. 650 units gives 713 / 64 = 11.
    return int((pen + 63) / 64);
}

int TextPainter::fit(const std::string& text, int pixelSize, int maxWidth) {
    int size = pixelSize;
    while (size > 8 && width(text, size) > maxWidth) --size;
    return size;
}

void TextPainter::draw(Canvas& canvas, const std::string& text, float x, float y, int pixelSize, Rgba colour,
                       Align align, int outline, Rgba outlineColour) {
    if (!m_face) return;
    FT_Face face = static_cast<FT_Face>(m_face);
    const int w = width(text, pixelSize);  // also sets the size
    float left = align == Align::Left ? x : align == Align::Centre ? x - w / 2.f : x - w;
    const float ascent = face->size->metrics.ascender / 64.f;
    const float descent = -face->size->metrics.descender / 64.f;
    // Setting the baseline (ascent - descent) / 2 below y centres the ascent-to-descent span on y.
    // Ascent 20 and descent 5 give baseline y + 7.5, top y - 12.5 and bottom y + 12.5.
    const float baseline = y + (ascent - descent) / 2.f;
    // Pass 0 stamps the outline around every covered pixel and pass 1 draws the glyphs over it;
    // with no outline only pass 1 runs.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        long pen = 0;
        FT_UInt previous = 0;
        for (unsigned cp : decodeUtf8(text)) {
            const FT_UInt glyph = FT_Get_Char_Index(face, cp);
            if (previous && glyph && FT_HAS_KERNING(face)) {
                FT_Vector kern;
                FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
                pen += kern.x;
            }
            // Set before the load, so a glyph that fails to render still kerns against the next
            // one, though its advance is not added.
            previous = glyph;
            if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            const int gx = int(left + pen / 64.f) + slot->bitmap_left;
            const int gy = int(baseline) - slot->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col) {
                    const float cover = bm.buffer[row * bm.pitch + col] / 255.f;
                    if (cover <= 0.f) continue;
                    if (pass == 0) {
                        for (int dy = -outline; dy <= outline; ++dy)
                            for (int dx = -outline; dx <= outline; ++dx)
                                if (dx * dx + dy * dy <= outline * outline + 1)
                                    canvas.blend(gx + int(col) + dx, gy + int(row) + dy, outlineColour, cover);
                    } else {
                        canvas.blend(gx + int(col), gy + int(row), colour, cover);
                    }
                }
            pen += slot->advance.x;
        }
    }
}

}  // namespace content
