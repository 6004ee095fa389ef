// The markup: value parsers as tables, the tag table, attribute rules, and
// text that is not markup shown as it stands.
#include "rich_test_support.h"
#include "test_support.h"

using namespace richtest;

// Checks the markup side of rich text: the parsers for colours, lengths, margins, alignments and
// inline styles, which element kind each tag builds, how attributes are read, and that text
// outside valid markup becomes glyphs unchanged. Most tests loop over a table of inputs and
// expected results. shape and parseShape render a parsed list as a compact string of element kinds
// and characters, so a whole tree is compared in one expectation. The caller owns each parsed list
// and frees it with deleteElements. Colours read "#RRGGBB" or "#RRGGBBAA" into 0xAABBGGRR, with
// alpha FF when none is given.
TEST(RichValues, Colours) {
    const struct {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"#112233", 0xFF332211},     // red low, opaque
        {"#11223344", 0x44332211},   // the last pair is the alpha
        {"#ffFFff", 0xFFFFFFFF},
        {"#123", 0},                 // three digits
        {"112233", 0},               // no hash
        {"#1122334", 0},             // seven
        {"", 0},
        {"#", 0},
        // A non-hex digit counts as -1: "#11223g" reads 0xFF, 3, -1 (0xFF3 * 16 - 1 = 0xFF2F), ...
        {"#11223g", 0xFF2F2211},
    };
    // On failure the result is printed again in hex so the channel order can be read.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, REleHTMLNode::parseColor(c.text)) << '"' << c.text << '"' << std::hex
                                                                << " got 0x" << REleHTMLNode::parseColor(c.text);
}

TEST(RichValues, PixelsPercentsAndSizes) {
    const struct {
        const char* text;
        short pixels;
        float percent;
    } cases[] = {
        {"12px", 12, 0}, {"12", 12, 0},   {"12 p x ", 12, 0}, {"-7px", -7, 0}, {"", 0, 0},
        {"px", 0, 0},    {"abc", 0, 0},   {"50%", 50, 0.5f},  {"12.5%", 12, 0.125f},
        // Values past 16 bits saturate rather than wrap.
        {"70000", 32767, 0}, {"-70000", -32768, 0}, {"nan%", 0, 0}, {"1e30%", 1, 0},
    };
    // parsePixel reads the leading number and ignores what follows, so "50%" also gives 50 and
    // "12.5%" gives 12; parsePercent needs the % sign and divides by 100.
    for (const auto& c : cases) {
        EXPECT_EQ(c.pixels, REleHTMLNode::parsePixel(c.text)) << c.text;
        EXPECT_FLOAT_EQ(c.percent, REleHTMLNode::parsePercent(c.text)) << c.text;
    }
    // With a % sign the value becomes a ratio and absolute stays 0; without one the number is
    // absolute and ratio is 0.
    ROptSize a = REleHTMLNode::parseOptSize("25%");
    EXPECT_EQ(0, a.absolute);
    EXPECT_FLOAT_EQ(0.25f, a.ratio);
    ROptSize b = REleHTMLNode::parseOptSize("120px");
    EXPECT_EQ(120, b.absolute);
    EXPECT_EQ(0.f, b.ratio);
}

TEST(RichValues, MarginsAlignmentsAndStyles) {
    // Values go top, right, bottom, left; blanks and a px suffix are skipped, and a fifth value is
    // ignored.
    RMargin m = REleHTMLNode::parseMargin("  1  2px 3 4 5");
    EXPECT_EQ(1, m.top);
    EXPECT_EQ(2, m.right);
    EXPECT_EQ(3, m.bottom);
    EXPECT_EQ(4, m.left);
    m = REleHTMLNode::parseMargin("6");
    EXPECT_EQ(6, m.top);
    EXPECT_EQ(0, m.right) << "one value does not repeat";
    // A string of blanks leaves every side at 0.
    m = REleHTMLNode::parseMargin("   ");
    EXPECT_EQ(0, m.top);

    const struct {
        const char* word;
        bool known;
        EAlignment value;
    } words[] = {{"left", true, e_align_left},    {"right", true, e_align_right}, {"center", true, e_align_center},
                 {"top", true, e_align_top},      {"bottom", true, e_align_bottom},
                 {"middle", true, e_align_middle}, {"Center", false, e_align_middle}, {"", false, e_align_middle}};
    // a starts at middle, so an unknown word must leave it untouched; matching is case-sensitive,
    // as "Center" shows.
    for (const auto& w : words) {
        EAlignment a = e_align_middle;
        EXPECT_EQ(w.known, REleHTMLNode::parseAlignment(w.word, a)) << w.word;
        EXPECT_EQ(w.value, a) << w.word;
    }

    attrs_t style;
    // Entries split at ';'. Blanks before a key are skipped but blanks after it stay in the key,
    // and extra colons and blanks after the first colon are skipped. A value loses its trailing
    // blank, an entry with no colon is ignored, and a later duplicate key replaces the earlier
    // one.
    REleHTMLNode::parseStyle(";; color : #ff0000 ; font:big;bad;margin: :2 3 ;color:#00ff00;empty:  ;", style);
    EXPECT_EQ("#00ff00", style["color"]) << "a later key replaces";
    EXPECT_EQ("#ff0000", style["color "]) << "trailing blanks belong to the key";
    EXPECT_EQ("big", style["font"]);
    EXPECT_EQ("2 3", style["margin"]) << "colons and blanks after the colon are skipped";
    EXPECT_FALSE(REleBase::hasAttribute(style, "bad"));
    EXPECT_FALSE(REleBase::hasAttribute(style, "empty")) << "an empty value counts as absent";
}

namespace {

// The kind of each element, depth-first: a compact picture of a tree.
std::string shape(IRichElement* e) {
    std::string s;
    if (dynamic_cast<REleGlyph*>(e)) {
        const unsigned short c = static_cast<REleGlyph*>(e)->getCharCode();
        // Printable ASCII and newline show as themselves; any other code unit shows as # and its
        // number, so character 0 becomes #0.
        return (c >= 32 && c < 127) || c == '\n' ? std::string(1, (char)c) : "#" + std::to_string(c);
    }
    // The checks run in this order and the first match names the element; a kind that matches none
    // gets an empty name before its parentheses.
    if (dynamic_cast<REleHTMLTable*>(e)) s = "table";
    else if (dynamic_cast<REleHTMLRow*>(e)) s = "tr";
    else if (dynamic_cast<REleHTMLCell*>(e)) s = "td";
    else if (dynamic_cast<REleHTMLAnchor*>(e)) s = "a";
    else if (dynamic_cast<REleHTMLButton*>(e)) s = "button";
    else if (dynamic_cast<REleHTMLU*>(e)) s = "u";
    else if (dynamic_cast<REleHTMLFont*>(e)) s = "font";
    else if (dynamic_cast<REleHTMLP*>(e)) s = "p";
    else if (dynamic_cast<REleHTMLBR*>(e)) s = "br";
    else if (dynamic_cast<REleHTMLHR*>(e)) s = "hr";
    else if (dynamic_cast<REleHTMLImg*>(e)) s = "img";
    else if (dynamic_cast<REleCCBNode*>(e)) s = "ccb";
    else if (dynamic_cast<REleHTMLRoot*>(e)) s = "root";
    else if (dynamic_cast<REleHTMLNotSupport*>(e)) s = "?";
    s += "(";
    // Children are rendered recursively inside the parentheses; a null child list leaves them
    // empty.
    if (element_list_t* children = e->getChildren())
        for (IRichElement* c : *children) s += shape(c);
    return s + ")";
}

std::string parseShape(const char* text, bool plain = false) {
    // A null delegate is passed; these checks only read the returned elements.
    RSimpleHTMLParser parser(nullptr);
    // Plain mode keeps tags as literal text.
    parser.setPlainMode(plain);
    element_list_t* list = parser.parseString(text);
    // A null list, as returned for null input, renders as none.
    if (!list) return "none";
    std::string s;
    for (IRichElement* e : *list) s += shape(e);
    RSimpleHTMLParser::deleteElements(list);
    return s;
}

}  // namespace

TEST(RichMarkup, TagTable) {
    const struct {
        const char* markup;
        // Everything parses under one root. <body> and <node> become root kinds, while <span> and
        // misplaced rows or cells become unsupported (?); text maps one code unit to one glyph.
        const char* tree;
    } cases[] = {
        {"ab", "root(ab)"},
        {"<font color='#ff0000'>x</font><u>y</u><br/>", "root(font(x)u(y)br())"},
        {"<a href='h'>l</a><button>b</button>", "root(a(l)button(b))"},
        {"<p>t</p><hr/><img src='x.png'/><ccb/>", "root(p(t)hr()img()ccb())"},
        {"<table><tr><td>c</td></tr></table>", "root(table(tr(td(c))))"},
        {"<tr><td>c</td></tr>", "root(?(?(c)))"},            // rows and cells out of place
        {"<table><td>c</td></table>", "root(table(?(c)))"},  // a cell straight in a table
        {"<body>b</body><node/><span>s</span>", "root(root(b)root()?(s))"},
        {"a\nb c", "root(a\nb c)"},                           // no character is special
        {"\xF0\x9F\x98\x80", "root(#55357#56832)"},            // beyond the basic plane: two units
    };
    for (const auto& c : cases) EXPECT_EQ(c.tree, parseShape(c.markup)) << c.markup;
}

TEST(RichMarkup, TextThatIsNotMarkupShowsLiterally) {
    // Captures the log so the null-input message can be checked.
    testsupport::LogCapture log;
    // A lone < and an unclosed tag are not rejected: their characters appear as glyphs.
    EXPECT_EQ("root(a<b)", parseShape("a<b"));
    EXPECT_EQ("root(<u>x)", parseShape("<u>x"));
    EXPECT_EQ("root(<u>x</u>)", parseShape("<u>x</u>", true)) << "plain mode shows tags";
    EXPECT_EQ("none", parseShape(nullptr));
    EXPECT_TRUE(log.contains("[CCRich] utf8_str is null!"));
}

TEST(RichMarkup, TextBecomesExactlyTheBytesGiven) {
    // A reference to character 0 is one of the text's bytes: it is a glyph,
    // and the text after it is not lost.
    EXPECT_EQ("root(a#0b)", parseShape("a&#0;b"));
    // Named references are decoded, so &amp; yields a single & glyph.
    EXPECT_EQ("root(x&y)", parseShape("x&amp;y"));
}

TEST(RichMarkup, AttributeRules) {
    RSimpleHTMLParser parser(nullptr);
    element_list_t* list = parser.parseString("<font id='7' color='#010203'>a</font><u id='x12'>b</u><a>c</a>");
    ASSERT_NE(nullptr, list);
    // The first element is the root, and the tags are its children in order.
    IRichElement* root = (*list)[0];
    EXPECT_NE(nullptr, root->findChildByID(7));
    // id 7 finds the font, whose colour comes out in 0xAABBGGRR order.
    EXPECT_EQ(0xFF030201u, root->findChildByID(7)->getColor());
    EXPECT_EQ(0, (*root->getChildren())[1]->getID()) << "atoi of a non-number";
    REleHTMLAnchor* a = dynamic_cast<REleHTMLAnchor*>((*root->getChildren())[2]);
    ASSERT_NE(nullptr, a);
    // An anchor is enabled and underlined by default.
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(a->isDrawUnderline());
    EXPECT_FALSE(a->isDrawBackground()) << "no bgcolor";
    EXPECT_EQ("", a->getHref()) << "missing attributes read as empty";
    RSimpleHTMLParser::deleteElements(list);

    list = parser.parseString("<a name='n' href='h' bgcolor='#00ff0080'>c</a><button name='b' value='v'>d</button>");
    ASSERT_NE(nullptr, list);
    element_list_t& kids = *(*list)[0]->getChildren();
    REleHTMLAnchor* anchor = dynamic_cast<REleHTMLAnchor*>(kids[0]);
    REleHTMLButton* button = dynamic_cast<REleHTMLButton*>(kids[1]);
    ASSERT_TRUE(anchor && button);
    EXPECT_EQ("n", anchor->getName());
    EXPECT_EQ("h", anchor->getHref());
    // An anchor reports its href as its value.
    EXPECT_EQ("h", anchor->getValue());
    EXPECT_TRUE(anchor->isDrawBackground());
    // The last pair, 80, becomes the alpha byte.
    EXPECT_EQ(0x8000FF00u, anchor->getBGColor());
    EXPECT_EQ("b", button->getName());
    EXPECT_EQ("v", button->getValue());
    EXPECT_TRUE(button->isEnabled());
    RSimpleHTMLParser::deleteElements(list);

    attrs_t attrs;
    // Flat name, value pairs end at a null name; the null value after "name" ends reading early.
    const char* twice[] = {"id", "1", "id", "2", "name", nullptr, "late", "x", nullptr};
    REleBase::parseAttributes(twice, attrs);
    EXPECT_EQ("1", attrs["id"]) << "the first of two counts";
    EXPECT_FALSE(REleBase::hasAttribute(attrs, "late")) << "reading stops at a missing value";
}

TEST(RichMarkup, FileParsing) {
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    RSimpleHTMLParser parser(nullptr);
    const std::string path = dir.write("text.xml", "<u>hi</u>");
    // parseFile reads the file and parses its contents; a missing file returns null and logs.
    element_list_t* list = parser.parseFile(path.c_str());
    ASSERT_NE(nullptr, list);
    // One root element holds the underlined text.
    EXPECT_EQ(1u, list->size());
    RSimpleHTMLParser::deleteElements(list);
    EXPECT_EQ(nullptr, parser.parseFile((dir.path() + "/none.xml").c_str()));
    EXPECT_TRUE(log.contains("[CCRich] open file failed!"));
}
