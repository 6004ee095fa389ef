// The glyph font engine's rendering and caching, per glyph, against
// FreeType doing the same job in the same run, alternating:
// - the catalog requires a character it does not hold (so it renders it
//   through its passes into a padded RGBA bitmap and files it in a slot),
//   releases it, and flushes every 64 glyphs (no GL context: the upload is
//   skipped, the bitmaps are freed);
// - the peer loads the glyph on its own face at the same size and draws it
//   into an RGBA bitmap of the same colours: for the filled style the
//   rendered glyph; for the outlined style the glyph stroked outside by the
//   same width with a reused FT_Stroker (round caps and joins), rendered,
//   and the fill rendered over it.
// The codes cycle through 2,000 CJK ideographs and the printable ASCII
// range, more than a released slot can keep, so every require renders.
// Run from a release build:  bench_glyphs [--rounds N]
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Alternate.h"
#include "CCLog.h"
#include "CCSystemFonts.h"
#include "glyphs/FontFactory.h"

using namespace dfont;

namespace {

const int kSize = 20;
const float kStroke = 2.0f;
const uint32_t kFill = 0xFFFFFFFF, kOutline = 0xFF072134;

std::vector<unsigned long> codes() {
    std::vector<unsigned long> out;
    for (unsigned long c = 0x4E00; c < 0x4E00 + 2000; ++c) out.push_back(c);
    for (unsigned long c = 33; c < 127; ++c) out.push_back(c);
    return out;
}

class CatalogSide {
public:
    CatalogSide(const char* alias, EFontStyle style) {
        m_catalog = FontFactory::instance()->create_font(alias, cocos2d::ccSystemFontPaths()[0].c_str(), kFill, kSize,
                                                         style, kStroke, kOutline, 0, 0);
    }
    bool ok() const { return m_catalog != nullptr; }
    void glyph() {
        GlyphSlot* slot = m_catalog->require_char(m_codes[m_next++ % m_codes.size()]);
        if (slot) slot->release();
        if ((m_next & 63) == 0) m_catalog->flush();
    }

private:
    FontCatalog* m_catalog = nullptr;
    std::vector<unsigned long> m_codes = codes();
    size_t m_next = 0;
};

class FreeTypeSide {
public:
    explicit FreeTypeSide(bool stroked) : m_stroked(stroked) {
        m_ok = !FT_Init_FreeType(&m_library) &&
               !FT_New_Face(m_library, cocos2d::ccSystemFontPaths()[0].c_str(), 0, &m_face) &&
               !FT_Set_Pixel_Sizes(m_face, kSize, kSize) && !FT_Stroker_New(m_library, &m_stroker);
        if (m_ok)
            FT_Stroker_Set(m_stroker, (FT_Fixed)(kStroke * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                           0);
    }
    ~FreeTypeSide() {
        if (m_stroker) FT_Stroker_Done(m_stroker);
        if (m_face) FT_Done_Face(m_face);
        if (m_library) FT_Done_FreeType(m_library);
    }
    bool ok() const { return m_ok; }

    void glyph() {
        const unsigned long code = m_codes[m_next++ % m_codes.size()];
        if (FT_Load_Char(m_face, code, FT_LOAD_FORCE_AUTOHINT)) return;
        FT_Glyph fill = nullptr;
        if (FT_Get_Glyph(m_face->glyph, &fill)) return;
        FT_Glyph outline = nullptr;
        if (m_stroked && !FT_Glyph_Copy(fill, &outline) && !FT_Glyph_StrokeBorder(&outline, m_stroker, false, true) &&
            !FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, nullptr, true)) {
            start(reinterpret_cast<FT_BitmapGlyph>(outline));
            paint(reinterpret_cast<FT_BitmapGlyph>(outline), kOutline);
        }
        if (!FT_Glyph_To_Bitmap(&fill, FT_RENDER_MODE_NORMAL, nullptr, true)) {
            const FT_BitmapGlyph b = reinterpret_cast<FT_BitmapGlyph>(fill);
            if (!outline) start(b);
            paint(b, kFill);
        }
        benchmark::DoNotOptimize(m_rgba.data());
        if (outline) FT_Done_Glyph(outline);
        FT_Done_Glyph(fill);
    }

private:
    // A cleared RGBA bitmap with one pixel of padding around the largest
    // of the glyph's bitmaps (the outline when there is one).
    void start(FT_BitmapGlyph b) {
        m_w = b->bitmap.width + 2;
        m_h = b->bitmap.rows + 2;
        m_left = b->left - 1;
        m_top = b->top + 1;
        m_rgba.assign((size_t)m_w * m_h, 0u);
    }
    // Coverage in the colour, over what is there (premultiplied "over").
    void paint(FT_BitmapGlyph b, uint32_t colour) {
        const int dx = b->left - m_left, dy = m_top - b->top;
        for (unsigned y = 0; y < b->bitmap.rows; ++y) {
            const int ty = (int)y + dy;
            if (ty < 0 || ty >= (int)m_h) continue;
            for (unsigned x = 0; x < b->bitmap.width; ++x) {
                const int tx = (int)x + dx;
                if (tx < 0 || tx >= (int)m_w) continue;
                const unsigned a = b->bitmap.buffer[y * (unsigned)b->bitmap.pitch + x];
                uint32_t& px = m_rgba[(size_t)ty * m_w + tx];
                uint32_t out = 0;
                for (int c = 0; c < 32; c += 8) {
                    const unsigned src = ((colour >> c) & 0xFF) * a / 255, dst = (px >> c) & 0xFF;
                    out |= std::min(255u, src + dst * (255 - a) / 255) << c;
                }
                px = out;
            }
        }
    }

    bool m_stroked;
    bool m_ok = false;
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    FT_Stroker m_stroker = nullptr;
    std::vector<unsigned long> m_codes = codes();
    size_t m_next = 0;
    std::vector<uint32_t> m_rgba;
    unsigned m_w = 0, m_h = 0;
    int m_left = 0, m_top = 0;
};

}  // namespace

int main(int argc, char** argv) {
    cocos2d::CCLogSetSink([](const std::string&) {});
    cocos2d::CCLogSetQuiet(true);
    bench::Comparisons run("glyphs", argc, argv);
    CatalogSide fill("bench-fill", FontStyleFill), stroked("bench-stroke-fill", FontStyleStrokeFill);
    FreeTypeSide plain(false), outlined(true);
    if (!fill.ok() || !stroked.ok() || !plain.ok() || !outlined.ok()) {
        std::fprintf(stderr, "bench_glyphs: the system font does not open\n");
        return 1;
    }
    run.compare("glyph rendered and filed, filled", "us/glyph", bench::Lower, bench::perCall([&] { fill.glyph(); }),
                bench::perCall([&] { plain.glyph(); }));
    run.compare("glyph rendered and filed, outlined and filled", "us/glyph", bench::Lower,
                bench::perCall([&] { stroked.glyph(); }), bench::perCall([&] { outlined.glyph(); }));
    run.note("peer: FreeType on its own face, stroked with FT_Glyph_StrokeBorder, into RGBA bitmaps");
    return run.finish();
}
