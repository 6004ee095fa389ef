// The glyph font engine's rendering and caching, per glyph, against
// FreeType's own load-and-render of the same glyphs in the same run:
// - the catalog requires a character it does not hold (so it renders it
//   through its passes into a padded RGBA bitmap and files it in a slot),
//   releases it, and flushes every 64 glyphs (no GL context: the upload is
//   skipped, the bitmaps are freed);
// - the peer loads and renders each glyph with FT_Load_Char into FreeType's
//   own 8-bit bitmap on its own face at the same size.
// The codes cycle through 2,000 CJK ideographs and the printable ASCII
// range, more than a released slot can keep, so every require renders.
#include <benchmark/benchmark.h>

#include <vector>

#include "CCLog.h"
#include "CCSystemFonts.h"
#include "glyphs/FontFactory.h"

using namespace dfont;

namespace {

const int kSize = 20;

std::vector<unsigned long> codes() {
    std::vector<unsigned long> out;
    for (unsigned long c = 0x4E00; c < 0x4E00 + 2000; ++c) out.push_back(c);
    for (unsigned long c = 33; c < 127; ++c) out.push_back(c);
    return out;
}

void quiet() {
    static bool done = [] {
        cocos2d::CCLogSetSink([](const std::string&) {});
        cocos2d::CCLogSetQuiet(true);
        return true;
    }();
    (void)done;
}

void catalogBench(benchmark::State& state, const char* alias, EFontStyle style) {
    quiet();
    const std::string path = cocos2d::ccSystemFontPaths()[0];
    FontCatalog* catalog = FontFactory::instance()->create_font(alias, path.c_str(), 0xFFFFFFFF, kSize, style, 2.0f,
                                                                0xFF072134, 0, 0);
    const std::vector<unsigned long> all = codes();
    size_t i = 0;
    for (auto _ : state) {
        GlyphSlot* slot = catalog->require_char(all[i++ % all.size()]);
        if (slot) slot->release();
        if ((i & 63) == 0) catalog->flush();
    }
    catalog->flush();
    state.SetItemsProcessed(state.iterations());
}

void BM_CatalogRenderFill(benchmark::State& state) { catalogBench(state, "bench-fill", FontStyleFill); }
void BM_CatalogRenderStrokeFill(benchmark::State& state) {
    catalogBench(state, "bench-stroke-fill", FontStyleStrokeFill);
}

void BM_FreeTypeLoadAndRender(benchmark::State& state) {
    quiet();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, cocos2d::ccSystemFontPaths()[0].c_str(), 0, &face) ||
        FT_Set_Pixel_Sizes(face, kSize, kSize)) {
        state.SkipWithError("the system font does not open");
        return;
    }
    const std::vector<unsigned long> all = codes();
    size_t i = 0;
    for (auto _ : state) {
        FT_Load_Char(face, all[i++ % all.size()], FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT);
        benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_CatalogRenderFill);
BENCHMARK(BM_CatalogRenderStrokeFill);
BENCHMARK(BM_FreeTypeLoadAndRender);
