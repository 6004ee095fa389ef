// Tables on the fixed face (glyphs 10 x 20): zone and column widths,
// cell alignment, and the frame and rules bands.
#include "CCImage.h"
#include "CCTextureCache.h"
#include "rich_test_support.h"
#include "test_support.h"

using namespace richtest;

class RichTable : public RichTest {
protected:
    // The i-th table in document order. at() throws when there are fewer tables, so a missing
    // table fails the test instead of dereferencing null.
    REleHTMLTable* table(size_t i = 0) { return all<REleHTMLTable>(node).at(i); }
    std::vector<REleHTMLCell*> cells() { return all<REleHTMLCell>(node); }
    // Each call walks the tree again, so the result always reflects the most recent setStringUTF8
    // on node. Positions are narrowed to short.
    std::vector<short> cellXs(size_t row) {
        std::vector<short> xs;
        for (REleHTMLCell* c : table()->getRows().at(row)->getCells()) xs.push_back(c->getLocalPosition().x);
        return xs;
    }
    // A cell's metric width includes twice the cellpadding, so the expected values are the column
    // share plus 2 x padding.
    std::vector<short> cellWidths(size_t row) {
        std::vector<short> ws;
        for (REleHTMLCell* c : table()->getRows().at(row)->getCells()) ws.push_back(c->getMetrics()->rect.w);
        return ws;
    }
};

// Worked numbers for the first test: the zone is 276, and the three cells without a width share it
// equally at 276 / 3 = 92 each. Adding 2 x 3 cellpadding gives 98 per cell, and adding cellspacing
// 2 gives the 100 step between cell xs.
TEST_F(RichTable, ZoneSharedEquallyAmongCellsWithoutWidth) {
    node->setStringUTF8(
        "<table width='300' cellspacing='2' cellpadding='3' border='1'><tr><td>a</td><td>b</td><td>c</td></tr></table>");
    EXPECT_EQ(276, table()->getZoneWidth()) << "300 - (2 x 2 + 2 x (3 x 3 + 1))";
    EXPECT_EQ((std::vector<short>{98, 98, 98}), cellWidths(0)) << "92 each plus twice the cellpadding";
    EXPECT_EQ((std::vector<short>{0, 100, 200}), cellXs(0));
    EXPECT_EQ(300, table()->getMetrics()->rect.w);
    EXPECT_EQ(20 + 6 + 2, table()->getMetrics()->rect.h) << "a row as tall as its content, cellpadding and border";
}

// The explicit width is taken from the zone first: 276 - 100 = 176. The rest is split as 88 and
// 88. Adding the 6 of padding gives 106, 94, 94.
TEST_F(RichTable, ExplicitWidthsFirstThenEqualShares) {
    node->setStringUTF8(
        "<table width='300' cellspacing='2' cellpadding='3' border='1'>"
        "<tr><td width='100'>a</td><td>b</td><td>c</td></tr></table>");
    EXPECT_EQ((std::vector<short>{106, 94, 94}), cellWidths(0)) << "100, then 88 and 88";
}

// With no table width the zone is 0, so columns start from the first row. The later width='80'
// replaces column 0's 50, giving 80 + 2 x 1 = 82. Column 1 keeps its first-row 12 (10 + 2) despite
// longer content. The extra third cell opens a new 12-wide column.
TEST_F(RichTable, LaterRowsWidenOnlyWithExplicitWidths) {
    node->setStringUTF8(
        "<table cellpadding='1'><tr><td width='50'>a</td><td>b</td></tr>"
        "<tr><td width='80'>c</td><td>wider content</td><td>x</td></tr></table>");
    EXPECT_EQ(0, table()->getZoneWidth()) << "no width: zone 0";
    EXPECT_EQ((std::vector<short>{82, 12}), cellWidths(0)) << "column widths are shared by rows";
    EXPECT_EQ((std::vector<short>{82, 12, 12}), cellWidths(1)) << "the auto cell's wider content does not widen";
    EXPECT_EQ(82 + 12 + 12 + 0, table()->getMetrics()->rect.w) << "the later row's third cell adds a column";
}

// The preferred width 30 is narrower than six glyphs (60). Every glyph sharing the first glyph's y
// shows that the cell content is not wrapped to the node's width. The cell is 60 + 2 x 2 = 64.
TEST_F(RichTable, WithoutWidthColumnsFitTheirContent) {
    node->setPreferredSize(RSize{30, 0});
    node->setStringUTF8("<table cellpadding='2'><tr><td>abcdef</td></tr></table>");
    std::vector<REleGlyph*> g = glyphs(node);
    for (REleGlyph* e : g) EXPECT_EQ(g[0]->getLocalPosition().y, e->getLocalPosition().y) << "nothing wraps";
    EXPECT_EQ(6 * 10 + 4, cellWidths(0)[0]) << "content (a cell's spacing is 0) plus twice the cellpadding";
}

// With no columns, only the two 2-wide borders remain, and no cellspacing is added before a
// missing first column. The two empty rows add one 3-high gap. A table with no rows at all
// collapses to width 0 instead of 4.
TEST_F(RichTable, EmptyTablesHaveNoNegativeWidth) {
    node->setStringUTF8("<table border='2' cellspacing='3'><tr></tr><tr></tr></table>");
    EXPECT_EQ(4, table()->getMetrics()->rect.w) << "twice the border, no gap before a first column";
    EXPECT_EQ(4 + 3, table()->getMetrics()->rect.h) << "two empty rows, one gap";
    node->setStringUTF8("<table border='2' cellspacing='3'></table>");
    EXPECT_EQ(0, table()->getMetrics()->rect.w);
}

// Each case rebuilds the markup from scratch, with row attributes on tr and cell attributes on td.
// The last case shows a cell's own align beating the row's, while its unset valign still comes
// from the row.
TEST_F(RichTable, CellContentAlignment) {
    // Cell 100 x 44 (96 + 2 x 2 cellpadding, 40 + 4); content 10 x 20 at (0, top 0).
    const struct {
        const char* cellAttrs;
        const char* rowAttrs;
        short x, top;
    } cases[] = {
        {"", "", 2, -22},                                       // left, bottom: h - ch + pad
        {"align='right' valign='top'", "", 88, -2},             // cw - w - pad, -pad
        {"align='center' valign='middle'", "", 45, -12},        // (cw - w) / 2, (h - ch) / 2
        {"", "align='right' valign='top'", 88, -2},             // the row's when the cell says nothing
        {"align='left'", "align='right' valign='middle'", 2, -12},
    };
    for (const auto& c : cases) {
        node->setStringUTF8((std::string("<table width='100' cellpadding='2'><tr ") + c.rowAttrs + "><td height='40' " +
                             c.cellAttrs + ">a</td></tr></table>")
                                .c_str());
        REleGlyph* g = glyphs(node).at(0);
        EXPECT_EQ(c.x, g->getLocalPosition().x) << c.cellAttrs << " / " << c.rowAttrs;
        // The glyph's box top is its local y plus the metrics rect y, because the box is offset
        // from the glyph's position.
        EXPECT_EQ(c.top, g->getLocalPosition().y + g->getMetrics()->rect.y) << c.cellAttrs << " / " << c.rowAttrs;
    }
}

// The blank runs between table, tr and td tags reach the table as non-row elements. The warning is
// expected exactly once for the whole markup, and the blanks must leave the 100-wide layout
// unchanged.
TEST_F(RichTable, TextBetweenTableTagsIsSkippedWithOneLine) {
    testsupport::LogCapture log;
    node->setStringUTF8("<table width='100'>\n  <tr> <td>a</td> </tr>\n</table>");
    EXPECT_EQ(1u, log.count("[CCRich] Table cache can only accept 'REleHTMLRow' element!"));
    EXPECT_EQ(100, table()->getMetrics()->rect.w) << "the row is laid out as if the blanks were not there";
}

// A percentage height in a cell resolves to 0, so the row is only as tall as its 20-high glyph.
TEST_F(RichTable, PercentHeightsInsideATableAreZero) {
    node->setStringUTF8("<table width='100'><tr><td height='50%'>a</td></tr></table>");
    EXPECT_EQ(20, table()->getRows()[0]->getMetrics()->rect.h) << "as tall as the content only";
}

TEST_F(RichTable, AlignedTableIsCentredInItsBlockNotTheZone) {
    node->setPreferredSize(RSize{300, 0});
    node->setStringUTF8("abcdefghij<table width='50' align='center'><tr><td>x</td></tr></table>k");
    std::vector<REleGlyph*> g = glyphs(node);
    // Ten 10-wide glyphs with default spacing 1 between them make 10 x 10 + 9 = 109. The table is
    // centred at (109 - 50) / 2 = 29, not within the node's 300.
    EXPECT_EQ((109 - 50) / 2, table()->getLocalPosition().x) << "the block is 109 wide (ten glyphs)";
    EXPECT_EQ(0, g.back()->getLocalPosition().x) << "the lines after it keep the block's alignment";
}

namespace {

// Band uses long coordinates. same() compares them with Box's floats exactly, with no tolerance,
// so an off-by-one edge fails.
struct Band {
    long left, bottom, right, top;
};

bool same(const Box& b, const Band& e) {
    return b.left == e.left && b.bottom == e.bottom && b.right == e.right && b.top == e.top;
}

}  // namespace

// Unknown ('odd') and empty frame or rules values are expected to fall back to all four sides and
// both rules. 'void', 'none' and 'groups' are expected to draw no band.
TEST_F(RichTable, FrameAndRulesMasks) {
    // The bands for a frame/rules pair, in drawing order, from the table's
    // global box (g, W x H), border 2 and spacing 4.
    const struct {
        const char* attrs;
        const char* sides;   // t b l r, then R (row rule) C (column rule)
    } cases[] = {
        {"", ""},
        {"frame='void'", ""},
        {"frame='above'", "t"},
        {"frame='below'", "b"},
        {"frame='hsides'", "tb"},
        {"frame='lhs'", "l"},
        {"frame='rhs'", "r"},
        {"frame='vsides'", "lr"},
        {"frame='box'", "tblr"},
        {"frame='border'", "tblr"},
        {"frame=''", "tblr"},
        {"frame='odd'", "tblr"},
        {"rules='none'", ""},
        {"rules='groups'", ""},
        {"rules='rows'", "R"},
        {"rules='cols'", "C"},
        {"rules='all'", "RC"},
        {"rules=''", "RC"},
        {"frame='above' rules='rows'", "tR"},
    };
    for (const auto& c : cases) {
        node->setStringUTF8((std::string("<table width='100' border='2' cellspacing='4' ") + c.attrs +
                             "><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>")
                                .c_str());
        node->draw();
        REleHTMLTable* t = table();
        const long gx = t->getGlobalPosition().x, gy = t->getGlobalPosition().y;
        // The table's lower edge is taken one pixel below gy - h. Side bands reach down to it, and
        // the bottom band is 2 (the border) thick from there.
        const long right = gx + t->getMetrics()->rect.w, bottom = gy - t->getMetrics()->rect.h - 1;
        // The row rule starts at the second row's local y offset from the table's global top and
        // is 4 high, which is the cellspacing.
        const long rowRule = gy + t->getRows()[1]->getLocalPosition().y;
        // The column rule ends at the second cell's x, shifted by the 2-pixel border, and is 4
        // (the cellspacing) wide to its left.
        const long colRule = gx + 2 + t->getRows()[0]->getCells()[1]->getLocalPosition().x;
        std::vector<Band> expected;
        // The sides string is in drawing order. The bands are compared index by index, so the
        // letter order must match the order of the overlay's draw nodes.
        for (const char* s = c.sides; *s; ++s) {
            switch (*s) {
                case 't': expected.push_back({gx, gy - 2, right, gy}); break;
                case 'b': expected.push_back({gx, bottom, right, bottom + 2}); break;
                case 'l': expected.push_back({gx, bottom, gx + 2, gy}); break;
                case 'r': expected.push_back({right - 2, bottom, right, gy}); break;
                case 'R': expected.push_back({gx, rowRule, right, rowRule + 4}); break;
                case 'C': expected.push_back({colRule - 4, bottom, colRule, gy}); break;
            }
        }
        std::vector<Box> boxes;
        // Only z-0 draw nodes are table bands. BackgroundsAndCellFills shows cell fills at z -100,
        // so those are filtered out here.
        for (const Box& b : drawnBoxes(node))
            if (b.z == 0) boxes.push_back(b);
        // ASSERT ends the whole test at the first count mismatch, so later cases are not checked
        // and the indexing below stays in range.
        ASSERT_EQ(expected.size(), boxes.size()) << c.attrs;
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_TRUE(same(boxes[i], expected[i]))
                << c.attrs << " band " << i << ": " << boxes[i].left << "," << boxes[i].bottom << " "
                << boxes[i].right << "," << boxes[i].top << " expected " << expected[i].left << ","
                << expected[i].bottom << " " << expected[i].right << "," << expected[i].top;
    }
}

TEST_F(RichTable, BackgroundsAndCellFills) {
    testsupport::TempDir dir;
    std::vector<unsigned char> rgba(16 * 8 * 4, 255);
    CCImage image;
    // A 16 x 8 all-white raw RGBA picture with 8 bits per component, saved into the temporary
    // folder for use as bg-image.
    image.initWithImageData(rgba.data(), (int)rgba.size(), CCImage::kFmtRawData, 16, 8, 8);
    const std::string pic = dir.path() + "/bg.png";
    image.saveToFile(pic.c_str(), false);

    node->setStringUTF8(("<table width='100' bgcolor='#102030'><tr><td bgcolor='#ff0000'>a</td>"
                         "<td bgcolor='#00ff00' bg-image='" + pic + "' bg-rect='1 12 7 2'>b</td></tr></table>")
                            .c_str());
    node->draw();
    std::vector<Box> boxes = drawnBoxes(node);
    int tableFills = 0, cellFills = 0;
    for (const Box& b : boxes) {
        // Fills are told apart by z: 0 for the table's bgcolor, -100 for cell fills. The pictured
        // cell gets no fill; its bgcolor tints its background element instead.
        if (b.z == 0) ++tableFills;
        if (b.z == -100) ++cellFills;
    }
    EXPECT_EQ(1, tableFills) << "the table's background";
    EXPECT_EQ(1, cellFills) << "only the cell without a picture is filled";
    REleHTMLCell* pictured = cells()[1];
    ASSERT_NE(nullptr, pictured->getBackground());
    EXPECT_EQ(0xFF00FF00u, pictured->getBackground()->getColor()) << "the bgcolor tints the picture";
    EXPECT_EQ(0u, pictured->getColor());
    const RRect& r = pictured->getBackground()->getTexture()->rect;
    EXPECT_EQ(2, r.x);
    EXPECT_EQ(1, r.y);
    EXPECT_EQ(10, r.w);
    EXPECT_EQ(6, r.h);
    // The background's width equals the cell's width, not the bg-rect's size, so the picture is
    // stretched across the cell.
    EXPECT_EQ(pictured->getMetrics()->rect.w, pictured->getBackground()->getMetrics()->rect.w) << "stretched";
    bool found = false;
    for (CCRichAtlas* atlas : node->getAtlases())
        if (atlas->getZOrder() == -100 && atlas->getElements().size() == 1) found = true;
    EXPECT_TRUE(found) << "the picture is drawn by an atlas below the text";
    // Removing the cached textures keeps the temporary picture's texture from outliving the
    // TempDir in later tests.
    CCTextureCache::sharedTextureCache()->removeAllTextures();
}
