// The glyph font engine: blenders, bitmaps, the passes of each style, slot
// sizes, aliases, and the slot cache (revive, reuse, atlas full).
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include "fixed_metric_font.h"
#include "pixel_support.h"
#include "glyphs/FontCatalog.h"
#include "glyphs/FontFactory.h"
#include "glyphs/FontInfo.h"
#include "glyphs/GlyphRenderer.h"
#include "glyphs/PixelBlender.h"
#include "test_support.h"

using namespace dfont;

namespace {

// Path of the CJK collection that openFace and the label font load; the default-font test asserts
// that it opens, so these tests need it installed.
const char* kLabelFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

ColorRGBA rgba(uint32_t v) { return ColorRGBA::from_u32(v); }

// A face of the CJK font at a size with the passes of a style.
FontInfo* openFace(int size, EFontStyle style, float stroke, uint32_t color = 0xFFFFFFFF,
                   uint32_t strokeColor = 0xFF0000FF) {
    FontFactory* factory = FontFactory::instance();
    // Fonts are never removed and a repeated alias returns the first font made under it (see
    // AliasRules), so each call needs a new alias to get the size, style and colours asked for.
    static int n = 0;
    std::string alias = "glyph-test-" + std::to_string(n++);
    FontCatalog* c = factory->create_font(alias.c_str(), kLabelFont, color, size, style, stroke, strokeColor, 0, 0);
    // When the file is missing, create_font returns the default font but registers nothing, so the
    // find_font check turns that fallback into a null result.
    return c && factory->find_font(alias.c_str(), false) ? c->info() : nullptr;
}

// Alpha of the pixel at absolute pixel (X, Y) (x right, y up from the pen)
// of a rendered glyph, 0 outside it.
int alphaAt(const GlyphBitmap& g, int X, int Y) {
    // Maps pen-relative coordinates to bitmap column and row: columns count right from origin_x
    // and rows count down from origin_y, so with origin (-1, 15) the absolute pixel (2, 10) is
    // column 3, row 5.
    const int x = X - g.origin_x, y = g.origin_y - Y;
    if (x < 0 || y < 0 || x >= g.bitmap->width() || y >= g.bitmap->height()) return 0;
    // The top byte of a unit is alpha.
    return (int)(g.bitmap->get_unit_at(x, y) >> 24);
}

}  // namespace

TEST(GlyphBlenders, TableOfResults) {
    const struct {
        EBlenderType type;
        uint32_t source, destination, expected;
        const char* what;
    } cases[] = {
        {ReplaceBlenderType, 0x80112233, 0xFFFFFFFF, 0x80112233, "replace takes the source"},
        {AdditiveBlenderType, 0x7F102030, 0x00000000, 0x7F102030, "additive over transparent black copies"},
        {AdditiveBlenderType, 0xFF0000FF, 0xFF00FF00, 0xFF0000FF, "opaque source wins the colours"},
        // d + (s - d) * 128 / 255, truncated: red 0 -> 128, blue 255 -> 127
        {AdditiveBlenderType, 0x800000FF, 0x80FF0000, 0xFF7F0080, "half alpha meets halfway, alphas add"},
        {AdditiveBlenderType, 0x00FFFFFF, 0x40000010, 0x40000010, "transparent source leaves a pixel"},
        {AlphaBlenderType, 0xFF0000FF, 0x80FF0000, 0xFF0000FF, "opaque source over"},
        // (255 * 64 + 0 * 191) / 255 = 64; (0 * 64 + 200 * 191) / 255 = 149.8 -> 149
        {AlphaBlenderType, 0x400000FF, 0xFF00C800, 0x40009540, "quarter alpha over, source alpha kept"},
    };
    // PixelBlenders is indexed by the blender type, and each case blends source over destination;
    // on failure the message also prints the result in hex.
    for (const auto& c : cases) {
        const ColorRGBA got = PixelBlenders[c.type]->blend(rgba(c.source), rgba(c.destination));
        EXPECT_EQ(c.expected, got.to_u32()) << c.what << std::hex << " got 0x" << got.to_u32();
    }
    // These are the same bytes as the stroke colour 0xFF072134 that the stroke test expects to
    // read back as red 0x34, green 0x21, blue 0x07.
    EXPECT_EQ(0x34u, rgba(0xFF072134).r) << "colours travel red-low";
    EXPECT_EQ(0x07u, rgba(0xFF072134).b);
}

TEST(GlyphBitmaps, InnerCoordinatesAndPaddingRing) {
    // A 6 x 5 allocation with a one-pixel padding ring leaves a 4 x 3 inner area; valid
    // coordinates run from -1 to width and from -1 to height.
    Bitmap_32bits b(6, 5, 1);
    EXPECT_EQ(4, b.width());
    EXPECT_EQ(3, b.height());
    EXPECT_TRUE(b.check_contains(-1, -1)) << "the padding ring";
    EXPECT_TRUE(b.check_contains(4, 3));
    EXPECT_FALSE(b.check_contains(5, 0));
    EXPECT_FALSE(b.check_contains(0, -2));
    b.set_unit_at(0xAABBCCDD, 0, 0);
    b.set_unit_at(0x11111111, -1, 3);
    const uint32_t* units = static_cast<const uint32_t*>(b.get_buffer());
    // Inner (0, 0) is shifted by the ring to row 1, column 1 of the 6-unit-wide buffer, index 7;
    // (-1, 3) is row 4, column 0, index 24.
    EXPECT_EQ(0xAABBCCDDu, units[1 * 6 + 1]);
    EXPECT_EQ(0x11111111u, units[4 * 6 + 0]);
    b.set_unit_at(0x22222222, 9, 9);   // outside: ignored
    EXPECT_EQ(0u, b.get_unit_at(9, 9));
}

TEST(GlyphFonts, SlotSizesOfTheDefaultAndTheLabelFonts) {
    FontFactory* factory = FontFactory::instance();
    FontCatalog* def = factory->find_font("default", false);
    ASSERT_NE(nullptr, def) << "the system's CJK face opens (fonts-wqy-microhei)";
    // The default font is 18 px and its slot width equals its height because it has no stroke or
    // shadow.
    EXPECT_EQ(18, def->char_height());
    EXPECT_EQ(18, def->slot_width());
    ASSERT_NE(nullptr, def->require_char('A'));
    ASSERT_FALSE(def->textures().empty());
    // Texture cells are two pixels wider than the font's slot width: 18 + 2 = 20, and 12 * 20 =
    // 240 fits 256 where 13 cells would not.
    EXPECT_EQ(20, def->textures()[0]->slot_width());
    EXPECT_EQ(144, def->textures()[0]->slot_count()) << "12 x 12 cells of 20 px";

    FontCatalog* label = factory->create_font("font/main.ttf_20", kLabelFont, 0xFFFFFFFF, 20, FontStyleStrokeFill,
                                              2.0f, 0xFF072134, 0, dfont_default_ppi);
    ASSERT_NE(def, label);
    // Slot width is char height plus extend_pt, 20 + 3 = 23, and the texture cell adds 2 more,
    // giving 25; ten cells of 25 make 250.
    EXPECT_EQ(3, label->info()->extend_pt());
    EXPECT_EQ(23, label->slot_width());
    ASSERT_NE(nullptr, label->require_char(0x4E2D));   // a CJK character
    EXPECT_EQ(25, label->textures()[0]->slot_width());
    EXPECT_EQ(100, label->textures()[0]->slot_count()) << "10 x 10 cells of 25 px";
}

TEST(GlyphFonts, AliasRules) {
    FontFactory* factory = FontFactory::instance();
    FontCatalog* first = factory->create_font("alias-rules", kLabelFont, 0xFF0000FF, 16, FontStyleFill, 0, 0, 0, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, factory->create_font("alias-rules", kLabelFont, 0xFF00FF00, 30, FontStyleShadowFill, 3, 0, 0, 0))
        << "the first creation fixes the font";
    EXPECT_EQ(16, first->char_height());
    FontCatalog* def = factory->find_font("default", false);
    EXPECT_EQ(def, factory->find_font(nullptr, false)) << "no alias means default";
    EXPECT_EQ(nullptr, factory->find_font("no-such-alias", false));
    // With true as the second argument, an unknown alias falls back to the default font instead of
    // null.
    EXPECT_EQ(def, factory->find_font("no-such-alias", true));
    EXPECT_EQ(nullptr, factory->create_font(nullptr, kLabelFont, 0, 16, FontStyleFill, 0, 0, 0, 0));
}

TEST(GlyphFonts, MissingFileFallsBackWithOneLogLine) {
    FontFactory* factory = FontFactory::instance();
    // LogCapture collects the log lines written while it exists, so the counts cover only this
    // test.
    testsupport::LogCapture log;
    // A file of its own: the factory logs each missing file once a process.
    static int n = 0;
    const std::string file = "font/none-" + std::to_string(n++) + ".ttf";
    FontCatalog* def = factory->find_font("default", false);
    // A missing file yields the default font rather than null, and only the file name identifies
    // the log line.
    EXPECT_EQ(def, factory->create_font("missing-font", file.c_str(), 0, 20, FontStyleFill, 0, 0, 0, 0));
    EXPECT_EQ(1u, log.count(file)) << "one line names the file";
    EXPECT_EQ(nullptr, factory->find_font("missing-font", false)) << "nothing registered";
    EXPECT_EQ(def, factory->create_font("missing-font", file.c_str(), 0, 20, FontStyleFill, 0, 0, 0, 0));
    EXPECT_EQ(1u, log.count(file)) << "a second try is not logged again";
}

TEST(GlyphFonts, StyleThreeShiftsTheShadowRightAndDown) {
    FontInfo* fill = openFace(24, FontStyleFill, 0);
    // A transparent fill adds nothing over the shadow, so only the shadow shows.
    FontInfo* shadow = openFace(24, FontStyleShadowFill, 2.0f, 0x00000000, 0xFF0000FF);
    ASSERT_TRUE(fill && shadow);
    EXPECT_EQ(2, shadow->extend_pt());
    GlyphBitmap a, b;
    ASSERT_NE(0u, fill->render_charcode('L', a));
    ASSERT_NE(0u, shadow->render_charcode('L', b));
    int inked = 0;
    for (int Y = -10; Y < 30; ++Y)
        for (int X = -5; X < 30; ++X) {
            if (alphaAt(a, X, Y) == 0) continue;
            ++inked;
            // The shadow copy sits 2 px right and 2 px lower, so with y up it is found at X + 2, Y
            // - 2, with the same alpha as the fill.
            EXPECT_EQ(alphaAt(a, X, Y), alphaAt(b, X + 2, Y - 2)) << "at " << X << "," << Y;
        }
    EXPECT_GT(inked, 20);
    // The inner pixel one in from the bottom-right corner lies only in the shifted shadow; OR-ing
    // in 0xFF000000 ignores its alpha so only the colour is compared.
    EXPECT_EQ(0xFF0000FFu, b.bitmap->get_unit_at(b.bitmap->width() - 2, b.bitmap->height() - 2) | 0xFF000000u)
        << "the shadow is drawn in the stroke colour";
    a.bitmap->release();
    b.bitmap->release();
}

TEST(GlyphFonts, StrokeThenFillAdvancesByTheStrokeAndOutlinesInTheStrokeColour) {
    FontInfo* plain = openFace(20, FontStyleFill, 0);
    FontInfo* outlined = openFace(20, FontStyleStrokeFill, 2.0f, 0xFFFFFFFF, 0xFF072134);
    ASSERT_TRUE(plain && outlined);
    GlyphBitmap a, b;
    ASSERT_NE(0u, plain->render_charcode('O', a));
    ASSERT_NE(0u, outlined->render_charcode('O', b));
    // A stroke radius of 2 px is 128 in 26.6 fixed point, and (2 * 128 + 32) >> 6 = 288 >> 6 = 4
    // px of extra advance.
    EXPECT_EQ(a.advance_x + 4, b.advance_x) << "(2 x 128 + 32) >> 6 more";
    EXPECT_GT(b.bitmap->width(), a.bitmap->width());
    // The leftmost inked column of the outlined O is stroke: the stroke colour.
    bool sawStroke = false;
    // Row-major scan that stops at the first pixel with alpha of at least 200; the break leaves
    // the inner loop and the outer condition ends the scan.
    for (int y = 0; y < b.bitmap->height() && !sawStroke; ++y)
        for (int x = 0; x < b.bitmap->width(); ++x) {
            const ColorRGBA c = rgba(b.bitmap->get_unit_at(x, y));
            if (c.a < 200) continue;
            EXPECT_EQ(0x34, c.r);
            EXPECT_EQ(0x21, c.g);
            EXPECT_EQ(0x07, c.b);
            sawStroke = true;
            break;
        }
    EXPECT_TRUE(sawStroke);
    a.bitmap->release();
    b.bitmap->release();
}

TEST(GlyphFonts, AGlyphAboveTheBaselineStillReachesThePen) {
    FontInfo* face = openFace(24, FontStyleFill, 0);
    ASSERT_NE(nullptr, face);
    GlyphBitmap g;
    // An apostrophe is drawn well above the baseline, so this checks that the bitmap is still
    // extended down and left to include the pen.
    ASSERT_NE(0u, face->render_charcode('\'', g));
    EXPECT_LE(g.origin_x, 0);
    // origin_y - (height - 1) is the absolute Y of the bottom row; at or below zero means the box
    // reaches the baseline.
    EXPECT_LE(g.origin_y - (g.bitmap->height() - 1), 0) << "the bottom row reaches the baseline";
    EXPECT_EQ(0, alphaAt(g, 0, 0)) << "the pen itself is not inked";
    g.bitmap->release();
}

TEST(GlyphFonts, BitmapPassesDrawStrikeGlyphsAndTheirRing) {
    FontInfo* face = openFace(12, FontStyleFill, 0);
    ASSERT_NE(nullptr, face);
    FT_Face ft = face->face();
    ASSERT_EQ(0, FT_Load_Char(ft, 'I', FT_LOAD_DEFAULT));
    FT_Glyph glyph = nullptr;
    ASSERT_EQ(0, FT_Get_Glyph(ft->glyph, &glyph));
    // Converts to a 1-bit monochrome bitmap and, with destroy set to 1, replaces the outline
    // glyph, so a strike-style bitmap glyph goes through the renderer's bitmap path.
    ASSERT_EQ(0, FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_MONO, nullptr, 1));

    RenderPassParam fill;
    fill.color = rgba(0xFFFFFFFF);
    RenderPassParam ring;
    ring.color = rgba(0xFF0000FF);
    ring.stroke = true;
    ring.stroke_radius = 128;   // bitmap passes draw a one-pixel ring whatever the radius
    GlyphRenderer filled, ringed;
    filled.add_pass(fill);
    ringed.add_pass(ring);
    // The ring pass is added before the fill, so the fill's white pixels are drawn last and the
    // glyph's own pixels stay white.
    ringed.add_pass(fill);
    IBitmap *a = nullptr, *b = nullptr;
    FT_Vector oa, aa, ob, ab;
    ASSERT_EQ(0, filled.render(glyph, &a, &oa, &aa));
    ASSERT_EQ(0, ringed.render(glyph, &b, &ob, &ab));
    EXPECT_EQ(a->width() + 2, b->width()) << "the ring widens the box by a pixel each side";
    int white = 0, red = 0;
    // The scan starts at -1 and ends at width and height so that it also covers the padding ring,
    // where a ring around edge pixels can fall.
    for (int y = -1; y <= b->height(); ++y)
        for (int x = -1; x <= b->width(); ++x) {
            const uint32_t u = b->get_unit_at(x, y);
            if (u == 0xFFFFFFFF) ++white;
            if (u == 0xFF0000FF) ++red;
        }
    int set = 0;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x) set += a->get_unit_at(x, y) == 0xFFFFFFFF;
    EXPECT_GT(set, 5);
    EXPECT_EQ(set, white) << "the glyph's own pixels are filled, not ringed";
    EXPECT_GE(red, set) << "a ring surrounds them";
    a->release();
    b->release();
    // The glyph from FT_Get_Glyph is owned by the test and must be freed with FT_Done_Glyph.
    FT_Done_Glyph(glyph);
}

TEST(GlyphFonts, StrikeChoiceTable) {
    // Zero-initialised, so only the heights are set; the cases choose the strike by height.
    FT_Bitmap_Size sizes[3] = {};
    sizes[0].height = 12;
    sizes[1].height = 16;
    sizes[2].height = 24;
    const struct {
        int width, height, expected;
    } cases[] = {
        {16, 16, 1},   // exact height
        {22, 22, 2},   // closest: 24 (2 away)
        {13, 13, 0},   // closest: 12
        {1, 40, 0},    // nothing closer than the width: the first
        {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, select_strike(sizes, 3, c.width, c.height)) << c.width << "x" << c.height;
}

// ---------------------------------------------------------------------------
// The slot cache, on faces with fixed metrics. Fonts live for the whole
// program, so each test makes fonts of its own.

namespace {

FontCatalog* freshFont(const std::string& name, const texttest::FixedMetrics& m = texttest::FixedMetrics(),
                       texttest::FixedMetricFont** face = nullptr) {
    // Fonts are never freed, so the counter gives each call a new alias; face, when given,
    // receives the fixed-metric face so tests can count renders and mark characters missing.
    static int n = 0;
    return texttest::fixedFont((name + "-" + std::to_string(n++)).c_str(), m, face);
}

}  // namespace

TEST(GlyphCache, RequireTwiceReleaseTwiceReviveWithoutRendering) {
    texttest::FixedMetricFont* face = nullptr;
    FontCatalog* c = freshFont("cache-revive", texttest::FixedMetrics(), &face);
    GlyphSlot* s = c->require_char('a');
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(s, c->require_char('a'));
    // Each require on a mapped code adds a reference to the same slot; the face rendered the glyph
    // only once.
    EXPECT_EQ(2, s->reference_count());
    EXPECT_EQ(1, face->renders);
    WTexture2D* t = c->textures()[0];
    const size_t freeBefore = t->free_count();
    EXPECT_EQ(1u, t->pending_count());
    // Without a GL context, flush keeps the rendered glyph pending for upload.
    c->flush();
    EXPECT_EQ(1u, t->pending_count()) << "without a GL context the glyph waits for one";
    s->release();
    s->release();
    s->release();   // one too many: ignored
    EXPECT_EQ(0, s->reference_count());
    // The slot goes back to the free set only when its count reaches zero, while its code stays
    // mapped to it.
    EXPECT_EQ(freeBefore + 1, t->free_count()) << "released slots return to the free set";
    // Because the code was still mapped and the slot not yet taken by another code, require finds
    // it, takes it out of the free set, and neither renders nor queues it again.
    EXPECT_EQ(s, c->require_char('a')) << "revived";
    EXPECT_EQ(1, face->renders) << "not rendered again";
    EXPECT_EQ(1u, t->pending_count()) << "nor queued twice";
    EXPECT_EQ(freeBefore, t->free_count());
    s->release();
}

TEST(GlyphCache, MissingCharacterConsumesNoSlot) {
    texttest::FixedMetricFont* face = nullptr;
    FontCatalog* c = freshFont("cache-missing", texttest::FixedMetrics(), &face);
    // 'k' is required first so that a texture exists before free_count is read from textures()[0].
    face->missing.insert('?');
    GlyphSlot* keep = c->require_char('k');
    ASSERT_NE(nullptr, keep);
    const size_t freeBefore = c->textures()[0]->free_count();
    // A code the face lacks returns null before any slot is taken, and no mapping is left for it.
    EXPECT_EQ(nullptr, c->require_char('?'));
    EXPECT_EQ(freeBefore, c->textures()[0]->free_count());
    EXPECT_EQ(nullptr, c->find_slot('?'));
    keep->release();
}

TEST(GlyphCache, AtlasFullThenReuseTheReleasedSlot) {
    // Cells of 202 px: one per 256 x 256 texture, eight in all.
    texttest::FixedMetrics big;
    big.cell = 200;
    FontCatalog* c = freshFont("cache-full", big);
    std::vector<GlyphSlot*> held;
    // Eight codes, 'A' to 'H', fill the one cell of each of the eight textures.
    for (unsigned long code = 'A'; code < 'A' + 8; ++code) {
        GlyphSlot* s = c->require_char(code);
        ASSERT_NE(nullptr, s) << (char)code;
        held.push_back(s);
    }
    EXPECT_EQ(8u, c->textures().size());
    EXPECT_EQ(nullptr, c->require_char('Z')) << "every slot of the eight textures is in use";
    EXPECT_EQ(8u, c->textures().size()) << "no ninth texture";
    // held[3] holds 'D' ('A' + 3), and releasing it frees the only cell among the eight textures.
    held[3]->release();
    GlyphSlot* z = c->require_char('Z');
    EXPECT_EQ(held[3], z) << "the released slot is reused";
    EXPECT_EQ(nullptr, c->find_slot('D')) << "its old code is no longer mapped";
    EXPECT_EQ(z, c->find_slot('Z'));
    // 'D' lost its mapping when 'Z' took its slot, and with every slot held again it gets none.
    GlyphSlot* d = c->require_char('D');
    EXPECT_EQ(nullptr, d) << "and cannot come back while all are in use";
    for (GlyphSlot* s : held) s->release();
    z->release();
    z->release();
    c->flush();
}

TEST(GlyphCache, LowestFreeSlotFirstNeverByAge) {
    FontCatalog* c = freshFont("cache-order");
    GlyphSlot* a = c->require_char('a');
    GlyphSlot* b = c->require_char('b');
    GlyphSlot* d = c->require_char('d');
    ASSERT_TRUE(a && b && d);
    WTexture2D* t = c->textures()[0];
    // Codes take cells in order of request, so 'a', 'b' and 'd' hold cells 0, 1 and 2.
    EXPECT_EQ(t->slot(0), a);
    EXPECT_EQ(t->slot(2), d);
    d->release();
    a->release();   // released last, but lowest
    // Both cell 0 and cell 2 are free, and the lower index wins even though cell 2 was freed
    // first.
    GlyphSlot* e = c->require_char('e');
    EXPECT_EQ(t->slot(0), e);
    EXPECT_EQ(nullptr, c->find_slot('a'));
    EXPECT_EQ(d, c->find_slot('d')) << "still mapped while not reused";
    // 'a', 'b', 'd' and then 'e' were rendered into cells 0, 1, 2 and 0 again, but the pending
    // list counts cells, so it holds three entries.
    EXPECT_EQ(3u, t->pending_count()) << "slot 0, taken again before a flush, stands once in the pending list";
    b->release();
    e->release();
    c->flush();
}

TEST(GlyphCache, AGlyphLargerThanItsCellIsCutToTheCell) {
    texttest::FixedMetrics m;
    // The existing comment relies on the rule seen earlier that a texture cell is the slot width
    // plus 2: 10 + 2 = 12.
    m.cell = 10;   // cells of 12
    m.width = 30;
    m.height = 30;
    FontCatalog* c = freshFont("cache-oversized", m);
    GlyphSlot* s = c->require_char('W');
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(30, s->glyph_width()) << "layout keeps the glyph's size";
    // The drawn rectangle is 11 x 11, one pixel short of the 12 px cell, while glyph_width keeps
    // the 30 px for layout.
    EXPECT_EQ(11, s->rect_width()) << "drawing stays inside the 12 px cell";
    EXPECT_EQ(11, s->rect_height());
    c->flush();
    s->release();
}

// Glyph pictures belong to a GL context: the first flush with one uploads
// what waited; when it ends, glyphs in use are rendered again for the next
// one, idle glyphs are forgotten, and the texture is made again there.
TEST(GlyphCache, AGlyphOutlivesItsContextAndIsUploadedInTheNext) {
    texttest::FixedMetricFont* face = nullptr;
    FontCatalog* c = freshFont("cache-context", texttest::FixedMetrics(), &face);
    GlyphSlot* held = c->require_char('a');
    GlyphSlot* idle = c->require_char('b');
    ASSERT_TRUE(held && idle);
    WTexture2D* t = c->textures()[0];
    c->flush();
    EXPECT_EQ(2u, t->pending_count()) << "no context yet";
    EXPECT_FALSE(t->texture()->isUploaded());
    {
        guitest::OffscreenWindow window;
        CLIENT_REQUIRE_GL(window.ready(), window.failure());
        c->flush();
        EXPECT_EQ(0u, t->pending_count()) << "uploaded in the first context";
        EXPECT_TRUE(t->texture()->isUploaded());
        // 'b' is released while the context is alive, so when the context ends it is idle and is
        // dropped instead of rendered again.
        idle->release();
    }
    // This runs after the window's scope has ended, so the first context is gone.
    EXPECT_FALSE(t->texture()->isUploaded()) << "the picture went with its context";
    EXPECT_EQ(held, c->find_slot('a'));
    EXPECT_TRUE(held->is_pending()) << "in use: rendered again for the next context";
    // Two renders for 'a' and 'b', plus one more for 'a' because it was still held when the
    // context ended.
    EXPECT_EQ(3, face->renders);
    EXPECT_EQ(nullptr, c->find_slot('b')) << "idle: forgotten";
    {
        guitest::OffscreenWindow window;
        CLIENT_REQUIRE_GL(window.ready(), window.failure());
        c->flush();
        EXPECT_TRUE(t->texture()->isUploaded()) << "made again in the new context";
        EXPECT_FALSE(held->is_pending());
        GlyphSlot* again = c->require_char('b');
        ASSERT_NE(nullptr, again);
        // 'b' was forgotten, so asking for it again renders it a fourth time, and it waits for the
        // next flush to upload.
        EXPECT_EQ(4, face->renders) << "rendered anew";
        c->flush();
        EXPECT_FALSE(again->is_pending());
        again->release();
    }
    held->release();
}
