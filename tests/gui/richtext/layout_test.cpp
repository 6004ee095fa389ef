// Layout numbers on a face with fixed metrics: glyphs 10 wide and 20 high,
// 15 above the baseline (bottom 5 below), advance 10; spacing 1.
#include "CCImage.h"
#include "CCTextureCache.h"
#include "rich_test_support.h"
#include "test_support.h"

using namespace richtest;

namespace {

// Checks how the rich node places glyphs, lines, blocks, pictures, breaks and rules, using
// fixed-metric test faces so every position is an exact number. top adds an element's local y to
// its rect.y, which is the ascent, and bottom subtracts rect.h; a default glyph at y -15 therefore
// has top 0 and bottom -20. The y axis grows upward, so lower lines have more negative tops.
// linesOf uses top to split glyphs into lines, and the wrap tests compare the text of those lines.
// Each test sets size, padding, alignment or wrapping on the shared node and reads positions back
// after setStringUTF8 lays the text out.
short top(IRichElement* e) { return (short)(e->getLocalPosition().y + e->getMetrics()->rect.y); }
short bottom(IRichElement* e) { return (short)(top(e) - e->getMetrics()->rect.h); }

// Writes a w by h picture whose RGBA bytes are all 255, so opaque white, into the temporary
// directory and returns its path; dir must outlive any load of the file.
std::string pngOf(const testsupport::TempDir& dir, const char* name, int w, int h) {
    std::vector<unsigned char> rgba((size_t)w * h * 4, 255);
    CCImage image;
    image.initWithImageData(rgba.data(), (int)rgba.size(), CCImage::kFmtRawData, w, h, 8);
    const std::string path = dir.path() + "/" + name;
    image.saveToFile(path.c_str(), false);
    return path;
}

}  // namespace

class RichLayout : public RichTest {};

TEST_F(RichLayout, TwoLinesWithSpacingOneAndTheNextBlock) {
    // A fifth glyph would start at 44 and end at 54, past the 45 limit, so the line breaks after
    // four.
    node->setPreferredSize(RSize{45, 0});   // four glyphs a line: 0, 11, 22, 33
    node->setStringUTF8("abcdefgh");
    std::vector<REleGlyph*> g = glyphs(node);
    ASSERT_EQ(8u, g.size());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(11 * i, g[i]->getLocalPosition().x) << i;
        EXPECT_EQ(0, top(g[i])) << "first line's top";
        EXPECT_EQ(-23, top(g[i + 4])) << "20 + 1 + 2 below";
        EXPECT_EQ(11 * i, g[i + 4]->getLocalPosition().x);
    }
    // With the ascent of 15 this puts top() at -15 + 15 = 0.
    EXPECT_EQ(-15, g[0]->getLocalPosition().y) << "the origin is the baseline";
    // The second line's top of -23, less its height of 20, reaches -43.
    EXPECT_EQ(43, node->getActualSize().h) << "the block";
    EXPECT_EQ(43, node->getElements()[0]->getMetrics()->rect.h);
    // Appended text opens a second top-level element instead of joining the first.
    node->appendStringUTF8("x");
    ASSERT_EQ(2u, node->getElements().size());
    // The first block's 43 plus the spacing of 1.
    EXPECT_EQ(-44, node->getElements()[1]->getLocalPosition().y) << "the next block starts 44 below";
    EXPECT_EQ(0, node->getElements()[0]->getLocalPosition().y);
}

namespace {

// The glyphs of each line, in order (lines told apart by their tops), and
// where each line's first glyph starts.
struct Lines {
    // One string per line, filled one code unit at a time, so a surrogate pair stays as two units
    // on the same line.
    std::vector<std::u16string> text;
    std::vector<int> firstX;
};
Lines linesOf(CCRichNode* node) {
    Lines lines;
    // The start value never matters: the empty check makes the first glyph open a line.
    int lastTop = 1;
    for (REleGlyph* g : glyphs(node)) {
        // A glyph whose top differs from the previous glyph's opens a new line, and its x is
        // recorded as that line's start.
        if (lines.text.empty() || top(g) != lastTop) {
            lines.text.emplace_back();
            lines.firstX.push_back(g->getLocalPosition().x);
            lastTop = top(g);
        }
        lines.text.back() += (char16_t)g->getCharCode();
    }
    return lines;
}

}  // namespace

// Glyphs advance 11 with the spacing; a zone of 54 holds five, 32 three.
TEST_F(RichLayout, WrapsAtWordBoundaries) {
    // zone is the preferred width, where 0 lifts the limit; markup is the text set; lines is the
    // expected text of each line.
    const struct {
        // At 54, "the gold" needs eight slots, so each word gets its own line; "gold " is five
        // glyphs, and its blank still fits.
        short zone;
        const char* markup;
        // For "abcdefgh ij" at 54, eight glyphs cannot fit in five slots, so the word is cut after
        // e; "fgh ij" would need six slots and end at 65, so ij moves down.
        std::vector<std::u16string> lines;
    } cases[] = {
        {54, "the gold is here", {u"the ", u"gold ", u"is ", u"here"}},
        {54, "well-known", {u"well-", u"known"}},                      // the dash stays on the first line
        {76, "a well-known", {u"a well-", u"known"}},
        {43, "-5 -x", {u"-5 ", u"-x"}},                                 // a dash that opens a word is no break
        {54, "abcdefgh ij", {u"abcde", u"fgh ", u"ij"}},               // only a word longer than the line is cut
        {5, "abc", {u"a", u"b", u"c"}},                                 // narrower than a glyph: one a line
        {54, u8"中文字体测试", {u"中文字体测", u"试"}},                    // ideographs break anywhere
        {54, u8"战斗gold金", {u"战斗", u"gold金"}},                        // a Latin word among them stays whole
        {32, u8"中文字，", {u"中文", u"字，"}},                            // closing punctuation never starts a line
        {32, u8"中「文」", {u"中", u"「文」"}},                            // opening punctuation never ends one
        {54, "the <b>go</b>ld", {u"the ", u"gold"}},                    // markup inside a word keeps it whole
        {54, "the <font color='#ff0000'>g<u>o</u></font>ld", {u"the ", u"gold"}},
        {54, "  ab", {u"  ab"}},                                        // leading blanks stay
        {54, "abcd  efg", {u"abcd  ", u"efg"}},                         // blanks hang past the edge
        {32, "ab cd", {u"ab ", u"cd"}},
        {54, "ab<br/>cd ef<br/>ghijkl", {u"ab", u"cd ef", u"ghijk", u"l"}},
        {0, "abcdefghijklmnopqrstuvwxyz", {u"abcdefghijklmnopqrstuvwxyz"}},   // zone 0 never wraps
        {0, "ab<br/>c", {u"ab", u"c"}},
        {5, "\xF0\x9F\x98\x80", {u"\U0001F600"}},                      // a surrogate pair is never parted
    };
    // The node is reused, so each setStringUTF8 must replace the previous layout entirely.
    for (const auto& c : cases) {
        node->setPreferredSize(RSize{c.zone, 0});
        node->setStringUTF8(c.markup);
        const Lines lines = linesOf(node);
        EXPECT_EQ(c.lines, lines.text) << c.markup;
        // Left alignment with no padding: every line, whether wrapped or broken, begins at x 0.
        for (size_t i = 0; i < lines.firstX.size(); ++i) EXPECT_EQ(0, lines.firstX[i]) << c.markup << " line " << i;
    }
}

TEST_F(RichLayout, WrappedLinesAre23ApartAndHangingBlanksTakeNoWidth) {
    node->setPreferredSize(RSize{54, 0});
    node->setStringUTF8("abcd  efg");
    std::vector<REleGlyph*> g = glyphs(node);
    ASSERT_EQ(9u, g.size());
    // g[6] is e, the first glyph after the two blanks, which are indices 4 and 5.
    EXPECT_EQ(-23, top(g[6]));
    EXPECT_EQ(43, node->getActualSize().w) << "the first line is as wide as abcd, not its blanks";
    // Changing alignment after the text is set moves the glyphs already laid out, as the fresh
    // glyphs() reads show.
    node->setDefaultAlignment(e_align_center);
    // 11 / 2 truncates to 5.
    EXPECT_EQ(5, glyphs(node)[0]->getLocalPosition().x) << "(54 - 43) / 2";
    EXPECT_EQ(11, glyphs(node)[6]->getLocalPosition().x) << "(54 - 32) / 2";
}

TEST_F(RichLayout, NoWrappingWhenSwitchedOff) {
    // A zone of 15 holds one glyph, since the next one would end at 21; with wrapping on, abc
    // would fall onto three lines.
    node->setPreferredSize(RSize{15, 0});
    node->setDefaultWrapline(false);
    node->setStringUTF8("abc");
    for (REleGlyph* g : glyphs(node)) EXPECT_EQ(0, top(g));
}

TEST_F(RichLayout, AlignmentOffsets) {
    // "abc" is a line 32 wide (0, 11, 22 + 10); zone 100, padding 2.
    const struct {
        EAlignment align;
        short firstX, blockWidth;
    } cases[] = {
        {e_align_left, 2, 36},       // its own width plus twice the padding, in a wider zone
        {e_align_right, 66, 100},    // W - lw - pad
        {e_align_center, 34, 100},   // (W - lw) / 2
    };
    node->setPreferredSize(RSize{100, 0});
    node->setDefaultPadding(2);
    for (const auto& c : cases) {
        node->setDefaultAlignment(c.align);
        // The string is set again in every case, so the block is rebuilt under the new alignment.
        node->setStringUTF8("abc");
        EXPECT_EQ(c.firstX, glyphs(node)[0]->getLocalPosition().x) << c.align;
        // Left alignment shrinks the block to its content plus padding, while right and center
        // report the whole zone width.
        EXPECT_EQ(c.blockWidth, node->getElements()[0]->getMetrics()->rect.w) << c.align;
    }
    node->setDefaultAlignment(e_align_left);
    node->setVerticalAlignment(e_align_top);
    node->setStringUTF8("abc");
    EXPECT_EQ(-2, top(glyphs(node)[0])) << "top: every line down by the padding";
}

// The second line mixes a glyph with no descent and an 8 by 6 picture, and the picture's bottom is
// measured against that glyph's bottom.
TEST_F(RichLayout, PicturesSitOnTheLowestBaselineOfTheBlock) {
    testsupport::TempDir dir;
    const std::string pic = pngOf(dir, "pic.png", 8, 6);
    texttest::FixedMetrics flat;
    flat.ascent = 20;   // glyphs with no descent
    texttest::fixedFont("fixed-flat", flat);
    // The face name in the markup resolves through the registration fixedFont has just made.
    node->setStringUTF8(("ab<br/><font face='fixed-flat'>c</font><img src='" + pic + "'/>").c_str());
    std::vector<REleGlyph*> g = glyphs(node);
    std::vector<REleHTMLImg*> img = all<REleHTMLImg>(node);
    ASSERT_EQ(3u, g.size());
    ASSERT_EQ(1u, img.size());
    // The picture's box and advance come from the file's own 8 by 6 size.
    EXPECT_EQ(8, img[0]->getMetrics()->rect.w);
    EXPECT_EQ(6, img[0]->getMetrics()->rect.h);
    EXPECT_EQ(8, img[0]->getMetrics()->advance.x);
    EXPECT_EQ(-23, top(g[2]));
    // Because flat has no descent, c's bottom lies on its baseline; the extra 5 is the default
    // face's descent.
    EXPECT_EQ(bottom(g[2]) - 5, bottom(img[0])) << "lowered by the first line's descent";
    // Drops the texture loaded from the temporary file, so it does not stay cached for later
    // tests.
    CCTextureCache::sharedTextureCache()->removeAllTextures();
}

TEST_F(RichLayout, MissingPictureTakesNoRoom) {
    node->setStringUTF8("a<img src='none.png'/>b");
    std::vector<REleGlyph*> g = glyphs(node);
    EXPECT_EQ(12, g[1]->getLocalPosition().x) << "a's advance and two spacings, nothing for the picture";
    // The picture stays in the tree with a zero-width box instead of being dropped.
    EXPECT_EQ(0, all<REleHTMLImg>(node)[0]->getMetrics()->rect.w);
}

TEST_F(RichLayout, BreaksParagraphsAndRules) {
    // With padding 3 on each side, 94 of the zone is left for content.
    node->setPreferredSize(RSize{100, 0});
    node->setDefaultPadding(3);
    node->setStringUTF8("a<br/><br/>b<hr/><hr size='3' width='50%'/>");
    std::vector<REleGlyph*> g = glyphs(node);
    std::vector<REleHTMLBR*> br = all<REleHTMLBR>(node);
    ASSERT_EQ(2u, br.size());
    EXPECT_EQ(20, br[0]->getMetrics()->rect.h) << "a break is as tall as the font's characters";
    // Lines are 23 apart, so b sits on the third line at -46.
    EXPECT_EQ(-46 + 3, top(g[1])) << "two breaks leave an empty line; bottom alignment lifts lines by the padding";
    std::vector<REleHTMLHR*> hr = all<REleHTMLHR>(node);
    ASSERT_EQ(2u, hr.size());
    EXPECT_EQ(1, hr[0]->getMetrics()->rect.h);
    EXPECT_EQ(94, hr[0]->getMetrics()->rect.w) << "the zone less twice the padding";
    EXPECT_EQ(3, hr[1]->getMetrics()->rect.h);
    // The 50% width is taken from the 94 content width, giving 47.
    EXPECT_EQ(47, hr[1]->getMetrics()->rect.w);
    EXPECT_EQ(0xFFFFFFFFu, hr[0]->getColor()) << "its own white";
}

TEST_F(RichLayout, ParagraphStyles) {
    node->setDefaultColor(0xFF0000FF);
    // Paragraph b sets only a font size, while c sets a colour and a two-value margin.
    node->setStringUTF8("<p>a</p><p style='font-size:2'>b</p><p style='color:#00ff00;margin:5 9'>cde</p>");
    std::vector<REleGlyph*> g = glyphs(node);
    ASSERT_EQ(5u, g.size());
    EXPECT_EQ(0xFFFFFFFFu, g[0]->getColor()) << "a paragraph without style is white";
    EXPECT_EQ(0xFF0000FFu, g[1]->getColor()) << "a style without colour inherits";
    EXPECT_EQ(0xFF00FF00u, g[2]->getColor());
    // From c to d is the advance of 10 plus 5, the margin's first value, which takes the place of
    // the usual spacing of 1.
    EXPECT_EQ(15, g[3]->getLocalPosition().x - g[2]->getLocalPosition().x) << "margin's first value is the spacing";
}

TEST_F(RichLayout, FontColoursAndFaces) {
    node->setDefaultColor(0xFF112233);
    // The inner colour has three digits, which parseColor rejects; the face is not registered; d
    // lies outside every font tag.
    node->setStringUTF8("<font color='#ff0000'>a<font color='#123'>b</font></font><font face='nothing'>c</font>d");
    std::vector<REleGlyph*> g = glyphs(node);
    ASSERT_EQ(4u, g.size());
    EXPECT_EQ(0xFF0000FFu, g[0]->getColor());
    EXPECT_EQ(0xFF0000FFu, g[1]->getColor()) << "a colour that does not parse inherits";
    EXPECT_STREQ("nothing", g[2]->getFontAlias()) << "an unknown face falls back to default for drawing";
    // A texture is still found through the fallback, even though the alias keeps the unknown name.
    EXPECT_NE(nullptr, g[2]->getTexture()->texture);
    // Once the tags close, d is back to the node's default colour and face.
    EXPECT_EQ(0xFF112233u, g[3]->getColor());
    EXPECT_STREQ(kFixed, g[3]->getFontAlias());
}

// Glyphs of one character in two faces, mixed in one text and laid out
// again: each takes its own face's box, advance and texture, every time.
TEST_F(RichLayout, EachGlyphTakesItsOwnFacesMeasures) {
    // Every wide measure differs from the default face's, so any mix-up between the two faces
    // shows up.
    texttest::FixedMetrics wide;
    wide.cell = 30;
    wide.width = 16;
    wide.height = 24;
    wide.ascent = 18;
    wide.advance = 17;
    dfont::FontCatalog* wideFont = texttest::fixedFont("fixed-wide", wide);
    dfont::FontCatalog* narrowFont = texttest::fixedFont(kFixed);
    const std::string text = "ab<font face='fixed-wide'>ab a</font>b a<font face='fixed-wide'>b</font>";
    // The second pass lays the same text out again over a node that already holds it and must give
    // the same measures.
    for (int pass = 0; pass < 2; ++pass) {
        node->setStringUTF8(text.c_str());
        std::vector<REleGlyph*> g = glyphs(node);
        // Indices 0 and 1 are default, 2 to 5 are wide "ab a", 6 to 8 are default "b a" and 9 is
        // the wide b.
        ASSERT_EQ(10u, g.size());
        for (size_t i = 0; i < g.size(); ++i) {
            const bool isWide = std::string(g[i]->getFontAlias()) == "fixed-wide";
            // A default-built FixedMetrics holds the default face's measures.
            const texttest::FixedMetrics m = isWide ? wide : texttest::FixedMetrics();
            dfont::FontCatalog* font = isWide ? wideFont : narrowFont;
            // Each glyph's texture rect must match the slot its own face holds for that character.
            const dfont::GlyphSlot* slot = font->find_slot(g[i]->getCharCode());
            ASSERT_NE(nullptr, slot);
            SCOPED_TRACE("pass " + std::to_string(pass) + ", glyph " + std::to_string(i));
            const RMetrics& metrics = *g[i]->getMetrics();
            EXPECT_EQ(m.advance, metrics.advance.x);
            EXPECT_EQ(m.width, metrics.rect.w);
            EXPECT_EQ(m.height, metrics.rect.h);
            EXPECT_EQ(m.ascent, metrics.rect.y);
            EXPECT_EQ(slot->texture(), g[i]->getTexture()->texture);
            EXPECT_EQ(slot->x(), g[i]->getTexture()->rect.x);
            EXPECT_EQ(slot->y(), g[i]->getTexture()->rect.y);
        }
        // g[1] is a default b and g[2] a wide a, so the step is the default advance of 10 plus
        // spacing 1; from wide a to wide b it is 17 plus 1.
        EXPECT_EQ(g[1]->getLocalPosition().x + 10 + 1, g[2]->getLocalPosition().x);
        EXPECT_EQ(g[2]->getLocalPosition().x + 17 + 1, g[3]->getLocalPosition().x);
    }
}

TEST_F(RichLayout, NoTextNoSize) {
    // createWithContainer places the node in container and sizes the container to the laid-out
    // text.
    CCNode* container = CCNode::create();
    CCHTMLNode* n = CCHTMLNode::createWithContainer(container);
    n->setStringUTF8("abc");
    EXPECT_GT(container->getContentSize().width, 0);
    EXPECT_EQ(container->getContentSize().height, n->getPositionY()) << "the node sits at the container's top";
    // Clearing the text shrinks the container back to zero in both directions.
    n->setStringUTF8("");
    EXPECT_EQ(0, container->getContentSize().width);
    EXPECT_EQ(0, container->getContentSize().height);
}

TEST_F(RichLayout, ALongLogSaturatesInsteadOfWrappingAround) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "a<br/>";
    node->setStringUTF8(text.c_str());
    std::vector<REleGlyph*> g = glyphs(node);
    // Each line must sit no higher than the one before; a value that wrapped around would jump to
    // a positive y.
    for (size_t i = 1; i < g.size(); ++i)
        ASSERT_LE(g[i]->getLocalPosition().y, g[i - 1]->getLocalPosition().y) << "line " << i << " went back up";
    // The last lines are clamped at the short minimum.
    EXPECT_EQ(-32768, g.back()->getLocalPosition().y);
}
