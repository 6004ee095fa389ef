// The SAX reader: every callback in document order with the exact text,
// blanks and line feeds between elements included, and nothing at all for
// a document with an XML error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "CCSAXParser.h"
#include "test_support.h"

USING_NS_CC;

namespace {

// Recorder turns each callback into one string so a whole parse compares as a single vector: start
// tags list attributes as name=value with quotes dropped, end tags become "</name>", and text is
// wrapped in brackets so runs of blanks and line feeds stay visible.
class Recorder : public CCSAXDelegator {
public:
    std::vector<std::string> seen;
    void startElement(void*, const char* name, const char** atts) override {
        std::string s = std::string("<") + name;
        // atts is read as name/value pointer pairs ended by a null name, so the parser must pass a
        // non-null array even for an element with no attributes, such as "<root>".
        for (const char** a = atts; *a; a += 2) s += std::string(" ") + a[0] + "=" + a[1];
        seen.push_back(s + ">");
    }
    void endElement(void*, const char* name) override { seen.push_back(std::string("</") + name + ">"); }
    void textHandler(void*, const char* s, int len) override {
        // Text arrives with a length, but the byte at s[len] must also be zero so a delegate can
        // use it as a C string.
        EXPECT_EQ('\0', s[len]) << "zero after the text";
        seen.push_back("[" + std::string(s, (size_t)len) + "]");
    }
};

// A fresh parser and recorder per call keep one parse's events out of the next; when ok is given
// it receives parse()'s result, and the events are returned whether or not parsing succeeded.
std::vector<std::string> parse(const std::string& xml, bool* ok = nullptr) {
    Recorder r;
    CCSAXParser parser;
    EXPECT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&r);
    bool result = parser.parse(xml.data(), (unsigned int)xml.size());
    if (ok) *ok = result;
    return r.seen;
}

}  // namespace

TEST(SAXParser, DeliversElementsAttributesEntitiesAndEveryBlankInOrder) {
    // Entities are decoded in attributes and text, the comment yields nothing, the hex and decimal
    // references both give the same three bytes, CDATA passes through with "&amp;" left as
    // written, "<br/>" gives a start and an end, and "\r\n" arrives as "\n".
    const std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<root><font face='a b' color=\"#FF&amp;0\">x &lt; y</font> <u>\n"
        "  <br/>z\t</u>\r\n<!-- not delivered -->&#x4E2D;&#20013;<![CDATA[<kept> &amp;]]>"
        "<a name=\"\"></a>  </root>";
    bool ok = false;
    std::vector<std::string> seen = parse(xml, &ok);
    EXPECT_TRUE(ok);
    const std::vector<std::string> expected = {
        "<root>",
        "<font face=a b color=#FF&0>",
        "[x < y]",
        "</font>",
        "[ ]",
        "<u>",
        "[\n  ]",
        "<br>",
        "</br>",
        "[z\t]",
        "</u>",
        "[\n]",
        "[\xE4\xB8\xAD\xE4\xB8\xAD]",
        "[<kept> &amp;]",
        "<a name=>",
        "</a>",
        "[  ]",
        "</root>",
    };
    EXPECT_EQ(expected, seen);

    // tinyxml2 lets text and CDATA pass outside every element, and stops
    // reading (unchecked) at an end tag there; the events stay balanced.
    EXPECT_EQ((std::vector<std::string>{"<r>", "[x]", "</r>"}),
              parse("junk<r>x</r><![CDATA[y]]></stray><open>never checked", &ok));
    // The stray end tag after the root still counts as success.
    EXPECT_TRUE(ok);
    // A comment's end is looked for after its opening.
    EXPECT_EQ((std::vector<std::string>{"<r>", "[y]", "</r>"}), parse("<r><!-->x-->y</r>", &ok));
}

TEST(SAXParser, ABrokenDocumentDeliversNothing) {
    testsupport::LogCapture log;
    // Each input must give no events and a false result; at least four of the five must log the
    // "nothing delivered" message.
    const char* broken[] = {
        "<root><a>text</root>",        // mismatched end
        "<root>a < b</root>",          // bare less-than
        "<root><a x=1/></root>",       // unquoted attribute
        "<root>unclosed",
        "   ",
    };
    for (const char* xml : broken) {
        bool ok = true;
        EXPECT_TRUE(parse(xml, &ok).empty()) << xml;
        EXPECT_FALSE(ok) << xml;
    }
    EXPECT_GE(log.count("nothing delivered"), 4u);
    // The log says where reading stopped.
    EXPECT_TRUE(parse("<root>\n<a>\n<b x='1' x='2'/></a></root>").empty());
    // The duplicate attribute x sits on the third line, and the log reports that line.
    EXPECT_TRUE(log.contains("line 3"));

    CCSAXParser parser;
    // Any encoding other than UTF-8 is refused at init, and parsing on a parser whose init failed
    // returns false.
    EXPECT_FALSE(parser.init("GBK"));
    EXPECT_TRUE(log.contains("only UTF-8"));
    EXPECT_FALSE(parser.parse("<a/>", 4)) << "not initialised";
}

TEST(SAXParser, ReadsAFileThroughTheSearchPaths) {
    testsupport::TempDir dir;
    dir.write("doc.xml", "<r> <e k=\"v\"/> </r>");
    // The search paths are saved and restored, and the lookup cache purged, so later tests see the
    // usual paths.
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    std::vector<std::string> saved = fu->getSearchPaths();
    fu->setSearchPaths({dir.path() + "/"});
    Recorder r;
    CCSAXParser parser;
    // Lower-case "utf-8" is accepted: the parse below must succeed.
    parser.init("utf-8");
    parser.setDelegator(&r);
    EXPECT_TRUE(parser.parse("doc.xml"));
    EXPECT_EQ((std::vector<std::string>{"<r>", "[ ]", "<e k=v>", "</e>", "[ ]", "</r>"}), r.seen);
    // Capture starts only after the good parse, so the log checked below holds just the missing
    // file's message.
    testsupport::LogCapture log;
    EXPECT_FALSE(parser.parse("missing.xml"));
    EXPECT_TRUE(log.contains("missing.xml"));
    fu->setSearchPaths(saved);
    fu->purgeCachedEntries();
}
