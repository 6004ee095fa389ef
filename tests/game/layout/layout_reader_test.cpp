// The layout file reader against the JSON facade's reading of the same
// files: every text, whichever reader takes it, gives the same node tree and
// the same log lines; the reader takes the editor's forms itself and leaves
// the lenient ones to the facade.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "layout/JsonLoader.h"
#include "layout/LayoutReader.h"
#include "layout/XNode.h"
#include "layout_compare.h"
#include "test_support.h"

using namespace cocos2d;

namespace {

// One case of the first test: a name for the trace, the exact bytes written to the file, and
// whether readLayoutNodes accepts those bytes itself.
struct ReaderRow {
    const char* what;
    std::string text;
    bool readerTakes;   // false: the facade reads it
};

// The reader's own lines: sheets are loaded once per run, whichever read comes first.
std::vector<std::string> readerLines(const testsupport::LogCapture& log) {
    // Only lines that start with "layout " or "JSON " are kept, so the two reads compare equal
    // whichever runs first; rfind(prefix, 0) == 0 is a starts-with test that looks only at
    // position 0.
    std::vector<std::string> lines;
    for (const std::string& line : log.lines()) {
        if (line.rfind("layout ", 0) == 0 || line.rfind("JSON ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

// Both readers expect this top-level object; the empty textures list means no sheet is loaded for
// the row.
std::string tree(const std::string& widgetTree) { return "{\"textures\": [], \"widgetTree\": " + widgetTree + "}"; }

// A panel with one child of each shape the rows vary.
const char* const kLabel = "{\"classname\": \"Label\", \"options\": {\"name\": \"l\", \"text\": \"hi\", \"x\": 3}}";

std::vector<ReaderRow> rows() {
    // Each panel is two levels of nesting (its object and its children).
    auto nested = [](int panels) {
        // Each pass wraps the text in one more Panel, so nested(200) puts 200 panels around the
        // label; the row names count two levels per panel, giving 400, 600 and 1040 for 200, 300
        // and 520.
        std::string text = kLabel;
        for (int i = 0; i < panels; ++i) text = "{\"classname\": \"Panel\", \"children\": [" + text + "]}";
        return tree(text);
    };
    // Rows marked false are rejected by readLayoutNodes, yet the test still expects the direct
    // path to end with the facade's tree, or the facade's null, and its log lines.
    return {
        {"byte order mark", "\xEF\xBB\xBF" + tree(kLabel), true},
        {"comments", "// exported\n" + tree("{\"classname\": /* kind */ \"Label\", \"options\": {\"x\": 1}}"), true},
        {"trailing commas", tree("{\"classname\": \"Panel\", \"children\": [" + std::string(kLabel) + ",],}"), true},
        {"duplicate names: the last counts",
         tree("{\"classname\": \"Button\", \"classname\": \"Label\", \"options\": {\"name\": \"a\"}, "
              "\"options\": {\"name\": \"b\", \"name\": \"c\", \"x\": 1, \"x\": \"2\", "
              "\"normalData\": {\"path\": \"p\", \"path\": \"q\"}}, \"children\": [1], \"children\": []}"),
         true},
        {"numbers as texts, null legacy keys",
         tree("{\"classname\": \"Label\", \"name\": null, \"options\": {\"tag\": \"7\", \"x\": \"12\", "
              "\"name\": null, \"text\": 12, \"fileNameData\": {\"path\": null, \"plistFile\": null}}}"),
         true},
        {"numbers at the edges",
         tree("{\"classname\": \"Label\", \"options\": {\"tag\": 4294967296, \"ZOrder\": -2147483648, "
              "\"colorR\": 18446744073709551615, \"x\": 1e300, \"y\": -0, \"fontSize\": 2147483647.9, "
              "\"opacity\": -2147483648.9, \"percent\": 0.1000000000000000055511151231257827, \"visible\": 0.0, "
              "\"flipX\": -1e-300, \"hAlignment\": 0, \"vAlignment\": \"1\"}}"),
         true},
        {"bytes that are not UTF-8, escaped NULs and lone low surrogates",
         tree("{\"classname\": \"Label\", \"options\": {\"name\": \"\xFF\xC0\", \"text\": \"a\\u0000b\\udc00\", "
              "\"fontName\": \"\\ud83d\\ude00\"}}"),
         true},
        {"kinds left out, children that are not widgets, options of other kinds",
         tree("{\"classname\": \"Panel\", \"options\": 5, \"children\": [3, {\"classname\": \"DragPanel\", "
              "\"options\": {\"name\": \"d\"}, \"children\": [{\"classname\": \"Button\"}, null]}, "
              "{\"classname\": \"label\", \"options\": []}, {\"options\": {\"name\": 7}}]}"),
         true},
        {"no widget tree", "{\"textures\": [\"a.plist\", 3]}", true},
        {"a widget tree that is no object", tree("[]"), true},
        {"JSON null", "null", true},
        {"an array", "[1, 2]", true},
        {"nesting of 400", nested(200), true},
        {"nesting of 600: the facade's", nested(300), false},
        {"nesting of 1040: too deep for either", nested(520), false},
        {"200,000 nested arrays", "{\"widgetTree\": " + std::string(200000, '[') + std::string(200000, ']') + "}", false},
        {"text after the value", tree(kLabel) + " <br>", false},
        {"numbers only the facade reads",
         tree("{\"classname\": \"Label\", \"options\": {\"tag\": 07, \"x\": 1., \"y\": +2, \"ZOrder\": -}}"), false},
        {"a raw tab inside a text", tree("{\"classname\": \"Label\", \"options\": {\"text\": \"a\tb\"}}"), false},
        {"a surrogate escape out of its pair", tree("{\"classname\": \"Label\", \"options\": {\"text\": \"\\ud800\\u0041\"}}"),
         false},
        {"not JSON", "{\"widgetTree\": ", false},
        {"a number past the double range", tree("{\"classname\": \"Label\", \"options\": {\"x\": 1e400}}"), false},
    };
}

class LayoutReaderTest : public ::testing::Test {
protected:
    // Each test gets fresh client services, and the temporary folder is searched before the
    // fixtures. purgeCachedEntries drops path lookups kept from earlier tests.
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services{});
        files = CCFileUtils::sharedFileUtils();
        files->setSearchPaths({dir.path() + "/", testsupport::fixture("layouts") + "/"});
        files->purgeCachedEntries();
    }
    // Resetting the optional ends the client scope before members declared after it, such as the
    // temporary folder, are destroyed.
    void TearDown() override { client.reset(); }

    // The node tree read straight from the file, and the one decoded from
    // the facade's compiled dictionary, with the log lines of each.
    void readBothWays(const std::string& path) {
        // The order matters. The facade reads first, then eraseKey drops its cached dictionary;
        // otherwise getXNodeFromPath would decode that dictionary instead of reading the file, as
        // the last test shows.
        JsonLoader* loader = JsonLoader::sharedLoader();
        {
            // Each read gets its own capture in its own block, so the log lines of one never mix
            // with the other's.
            testsupport::LogCapture log;
            cs::CSJsonDictionary* compiled = loader->getLayoutDictionary(path);
            // The tree built here belongs to the test; a null dictionary leaves it null, so a text
            // both sides reject compares as null against null.
            viaFacade.reset(compiled ? XNode::create(compiled->value()) : nullptr);
            facadeLog = readerLines(log);
        }
        loader->eraseKey(path);
        {
            testsupport::LogCapture log;
            direct = loader->getXNodeFromPath(path);
            directLog = readerLines(log);
        }
    }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    CCFileUtils* files = nullptr;
    // The tree is not deleted here; eraseKey on the loader is what lets it go.
    XNode* direct = nullptr;   // the cache's
    std::unique_ptr<XNode> viaFacade;
    std::vector<std::string> directLog;
    std::vector<std::string> facadeLog;
};

}  // namespace

TEST_F(LayoutReaderTest, EveryTextGivesTheFacadesTreeAndLogLines) {
    for (const ReaderRow& row : rows()) {
        SCOPED_TRACE(row.what);
        // readLayoutNodes takes a writable char buffer, so it gets a copy and row.text stays
        // exactly as it is written to disk below.
        std::string text = row.text;
        LayoutFileNodes nodes;
        {
            // This call's log lines are captured and dropped; only the two reads in readBothWays
            // are compared for log lines.
            testsupport::LogCapture quiet;
            EXPECT_EQ(row.readerTakes, readLayoutNodes(&text[0], "panel/row.json", &nodes));
        }
        // The caller owns nodes.tree; deleting null is harmless when the reader refused the text.
        delete nodes.tree;

        dir.write("panel/row.json", row.text);
        // Every row reuses the same file name, so cached entries from the previous row must go
        // before this row's text is read.
        files->purgeCachedEntries();
        readBothWays("panel/row.json");
        // An empty difference text means the two trees match node for node, including both being
        // null.
        EXPECT_EQ("", layouttest::treeDifference(direct, viaFacade.get()));
        EXPECT_EQ(facadeLog, directLog);
        // Without this the next row would get this row's cached tree instead of reading its own
        // text.
        JsonLoader::sharedLoader()->eraseKey("panel/row.json");
    }
}

// The editor exports under tests/fixtures (every kind, kinds left out), and
// a large generated one.
TEST_F(LayoutReaderTest, EditorExportsAndLargeFilesGiveTheFacadesTree) {
    std::string children;
    for (int i = 0; i < 3000; ++i) {
        // Every third child, starting at i = 0, is an ImageView and the rest are Buttons. x comes
        // from std::to_string, so i = 1 writes "0.250000".
        children += std::string(i ? "," : "") + "{\"classname\": \"" + (i % 3 ? "Button" : "ImageView") +
                    "\", \"children\": [], \"options\": {\"name\": \"w" + std::to_string(i) +
                    "\", \"x\": " + std::to_string(i * 0.25) + ", \"visible\": true, \"layoutParameter\": null, "
                    "\"normalData\": {\"path\": \"ui/b" + std::to_string(i) + ".png\", \"plistFile\": null, "
                    "\"resourceType\": 0}, \"fileNameData\": {\"path\": \"ui/i.png\", \"resourceType\": 1}}}";
    }
    // The large file lives in the temporary folder, while the two editor exports are found through
    // the fixtures search path.
    dir.write("panel/large.json", tree("{\"classname\": \"Panel\", \"children\": [" + children + "]}"));
    for (const char* path : {"panel/every_kind.json", "panel/skipped_kinds.json", "panel/large.json"}) {
        SCOPED_TRACE(path);
        readBothWays(path);
        ASSERT_NE(nullptr, direct);
        EXPECT_EQ("", layouttest::treeDifference(direct, viaFacade.get()));
        EXPECT_EQ(facadeLog, directLog);
    }
    // After the loop, direct is the tree of the last path, panel/large.json.
    EXPECT_EQ(3000u, direct->getChildren().size());
    // Children keep file order: index 2999 is a Button (2999 % 3 == 2) with path ui/b2999.png.
    EXPECT_EQ("ui/b2999.png", direct->getChildren()[2999]->getOptions().normalData.path);
}

// A dictionary cached first is what the node tree is decoded from: the file
// is not read again.
TEST_F(LayoutReaderTest, ACachedDictionaryIsDecodedWithoutReadingTheFile) {
    dir.write("panel/first.json", tree("{\"classname\": \"Panel\", \"options\": {\"name\": \"first\"}}"));
    files->purgeCachedEntries();
    JsonLoader* loader = JsonLoader::sharedLoader();
    // This caches the compiled dictionary for the path before any node tree is asked for.
    ASSERT_NE(nullptr, loader->getLayoutDictionary("panel/first.json"));
    dir.write("panel/first.json", tree("{\"classname\": \"Panel\", \"options\": {\"name\": \"second\"}}"));
    XNode* node = loader->getXNodeFromPath("panel/first.json");
    ASSERT_NE(nullptr, node);
    // The name from the first text proves the node tree was decoded from the cached dictionary and
    // not from the rewritten file.
    EXPECT_EQ("first", node->getOptions().name);
}
