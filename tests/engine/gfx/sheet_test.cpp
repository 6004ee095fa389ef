// Sprite sheets, animations and labels without drawing: what the caches
// and nodes hold, and that bad input gives a log line, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include "CCAnimate.h"
#include "CCAnimation.h"
#include "CCAnimationCache.h"
#include "CCLabelBMFont.h"
#include "CCLabelTTF.h"
#include "CCShaderCache.h"
#include "CCSprite.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "gfx_support.h"
#include "ccUTF8.h"
#include "test_support.h"

USING_NS_CC;

namespace {

// Builds a plist with a frames dictionary and a metadata dictionary holding the format number and
// texture name. The frames text is pasted in raw, so callers pass key/dict pairs. The texture
// defaults to sheet.png, the 64 x 64 picture SetUp writes, so sheets that name nothing else find
// it.
std::string plist(const std::string& frames, int format, const char* texture = "sheet.png") {
    return std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>") + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string></dict></dict></plist>";
}

// SetUp points the shared file utils at the temp directory alone. TearDown empties the frame,
// animation and texture caches and restores the saved search paths. Without that, frames and
// textures from one test would still be in the singletons when the next test runs.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = CCFileUtils::sharedFileUtils();
        saved = fu->getSearchPaths();
        // Only the temp directory is searched, so every name a test uses resolves to a file it
        // wrote; the old list is saved just above for TearDown.
        fu->setSearchPaths({dir.path() + "/"});
        // Drops lookups cached under the previous search paths, so a name is not resolved to a
        // file outside the temp directory.
        fu->purgeCachedEntries();
        // A 64 x 64 RGBA picture of one colour; the width of 64 is what every loaded frame's
        // texture is checked against below.
        std::vector<unsigned char> png = gfxtest::encodePng(gfxtest::solid(64, 64, 9, 9, 9, 255), 64, 64, 4);
        dir.write("sheet.png", std::string(png.begin(), png.end()));
    }
    void TearDown() override {
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        CCAnimationCache::purgeSharedAnimationCache();
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        fu->setSearchPaths(saved);
        fu->purgeCachedEntries();
        // Releases the objects autoreleased during the test (sprites, arrays, frames), so none
        // outlive the fixture.
        CCPoolManager::sharedPoolManager()->pop();
    }
    testsupport::TempDir dir;
    CCFileUtils* fu = nullptr;
    std::vector<std::string> saved;
};

}  // namespace

// One sheet per plist format (0, 2 and 3), each with offsets and a trimmed size, and the format-3
// sheet with rotation and an alias.
TEST_F(SheetTest, ReadsFrameFormatsWithRotationOffsetsAndAliases) {
    dir.write("f0.plist", plist("<key>a</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>"
                                "<key>width</key><integer>10</integer><key>height</key><integer>12</integer>"
                                "<key>offsetX</key><real>1.5</real><key>offsetY</key><real>-2</real>"
                                "<key>originalWidth</key><integer>-14</integer><key>originalHeight</key>"
                                "<integer>16</integer></dict>",
                                0));
    dir.write("f2.plist", plist("<key>b</key><dict><key>frame</key><string>{{4,6},{20,8}}</string>"
                                "<key>offset</key><string>{2,-1}</string><key>rotated</key><true/>"
                                "<key>sourceSize</key><string>{24,10}</string></dict>",
                                2));
    dir.write("f3.plist", plist("<key>c</key><dict><key>spriteSize</key><string>{5,7}</string>"
                                "<key>spriteOffset</key><string>{0,1}</string><key>spriteSourceSize</key>"
                                "<string>{6,9}</string><key>textureRect</key><string>{{30,31},{7,5}}</string>"
                                "<key>textureRotated</key><true/><key>aliases</key><array><string>c-alias</string>"
                                "</array></dict>",
                                3));
    // All three sheets name no texture, so each falls back to sheet.png and shares its 64-pixel
    // texture.
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* f : {"f0.plist", "f2.plist", "f3.plist"}) cache->addSpriteFramesWithFile(f);

    struct Expect {
        const char* name;
        CCRect rect;
        bool rotated;
        CCPoint offset;
        CCSize original;
    };
    // Worked cases. For "a", the negative originalWidth of -14 must come back as 14. For "c", the
    // rect size comes from spriteSize {5,7}, not from textureRect's {7,5}, while the origin comes
    // from textureRect. The alias must give the same frame data as "c".
    const Expect expects[] = {
        {"a", CCRect(1, 2, 10, 12), false, CCPoint(1.5f, -2), CCSize(14, 16)},
        {"b", CCRect(4, 6, 20, 8), true, CCPoint(2, -1), CCSize(24, 10)},
        {"c", CCRect(30, 31, 5, 7), true, CCPoint(0, 1), CCSize(6, 9)},
        {"c-alias", CCRect(30, 31, 5, 7), true, CCPoint(0, 1), CCSize(6, 9)},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.name);
        CCSpriteFrame* f = cache->spriteFrameByName(e.name);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->getRect().equals(e.rect));
        EXPECT_EQ(f->isRotated(), e.rotated);
        EXPECT_TRUE(f->getOffset().equals(e.offset));
        EXPECT_TRUE(f->getOriginalSize().equals(e.original));
        ASSERT_NE(f->getTexture(), nullptr);
        EXPECT_EQ(f->getTexture()->getPixelsWide(), 64u);
    }
    // A sprite shows the untrimmed size; the trim offset moves the quad.
    CCSprite* s = CCSprite::createWithSpriteFrameName("b");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize().width, 24);
    // Quad corner = trim offset + half the trimmed-away size. For x that is 2 + (24 - 20) / 2 = 4;
    // for y it is -1 + (10 - 8) / 2 = 0.
    EXPECT_EQ(s->getQuad().bl.vertices.x, 2 + (24 - 20) / 2.f);
    EXPECT_EQ(s->getQuad().bl.vertices.y, -1 + (10 - 8) / 2.f);
}

TEST_F(SheetTest, FramesAreRemovedByNameAndBySheetAndCanBeAddedAgain) {
    auto frame = [](const char* name, int x) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{4,4}}</string></dict>";
    };
    // Both sheets list "0.png" and "1.png" at different x origins (0 and 4 against 8 and 12), so
    // the x origin shows which sheet a frame came from.
    dir.write("one.plist", plist(frame("0.png", 0) + frame("1.png", 4), 2));
    dir.write("two.plist", plist(frame("0.png", 8) + frame("1.png", 12), 2));
    dir.write("three.plist", plist("<key>x</key><dict><key>spriteSize</key><string>{4,4}</string><key>textureRect"
                                   "</key><string>{{16,0},{4,4}}</string><key>aliases</key><array><string>x-alias"
                                   "</string></array></dict>",
                                   3));
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    testsupport::LogCapture log;

    // By name, as an animation takes its frames: the taken frame lives on
    // in the array, and the next sheet's frame of the same name comes in.
    cache->addSpriteFramesWithFile("one.plist");
    CCArray* taken = CCArray::create();
    taken->addObject(cache->spriteFrameByName("0.png"));
    cache->removeSpriteFrameByName("0.png");
    EXPECT_EQ(nullptr, cache->spriteFrameByName("0.png"));
    ASSERT_NE(nullptr, cache->spriteFrameByName("1.png"));
    cache->addSpriteFramesWithFile("two.plist");
    ASSERT_NE(nullptr, cache->spriteFrameByName("0.png"));
    EXPECT_EQ(8, cache->spriteFrameByName("0.png")->getRect().origin.x);
    // two.plist adds "0.png" (x 8), since that name was free, but leaves one.plist's "1.png" at x
    // 4.
    EXPECT_EQ(4, cache->spriteFrameByName("1.png")->getRect().origin.x) << "a present name is not replaced";
    EXPECT_EQ(0, static_cast<CCSpriteFrame*>(taken->objectAtIndex(0))->getRect().origin.x);

    // By sheet: the frames the sheet added go, aliases too; one.plist's
    // "1.png", a name two.plist lists as well, stays. The same sheet loads
    // again afterwards.
    cache->addSpriteFramesWithFile("three.plist");
    // two.plist only added "0.png", so only that name goes. "1.png" stays because one.plist added
    // it.
    cache->removeSpriteFramesFromFile("two.plist");
    EXPECT_EQ(nullptr, cache->spriteFrameByName("0.png"));
    ASSERT_NE(nullptr, cache->spriteFrameByName("1.png"));
    EXPECT_EQ(4, cache->spriteFrameByName("1.png")->getRect().origin.x);
    ASSERT_NE(nullptr, cache->spriteFrameByName("x-alias"));
    cache->removeSpriteFramesFromFile("three.plist");
    EXPECT_EQ(nullptr, cache->spriteFrameByName("x"));
    EXPECT_EQ(nullptr, cache->spriteFrameByName("x-alias"));
    cache->removeSpriteFramesFromFile("one.plist");
    // Removing one.plist takes its "1.png", which leaves the cache empty.
    EXPECT_EQ(0u, cache->frameCount());
    // Reloading a removed sheet works; this time both of its names are free, so "1.png" comes in
    // at x 12.
    cache->addSpriteFramesWithFile("two.plist");
    ASSERT_NE(nullptr, cache->spriteFrameByName("1.png"));
    EXPECT_EQ(12, cache->spriteFrameByName("1.png")->getRect().origin.x);

    // A sheet with nothing in the cache removes nothing.
    cache->removeSpriteFramesFromFile("missing.plist");
    cache->removeSpriteFramesFromFile(nullptr);
    cache->removeSpriteFrameByName(nullptr);
    cache->removeSpriteFrameByName("never there");
    // Missing sheets, null names and unknown names change nothing: the two frames from two.plist
    // remain.
    EXPECT_EQ(2u, cache->frameCount());
}

// Two animations' sheets name their frames alike ("@_0.png" ...), as the
// city's birds and the battle's soldiers do. Whatever one takes, leaves or
// removes, the other's frames stay its own.
TEST_F(SheetTest, SheetsSharingFrameNamesNeverTakeEachOthersFrames) {
    auto frame = [](const char* name, int x) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{4,4}}</string></dict>";
    };
    dir.write("birds.plist", plist(frame("@_0.png", 0) + frame("@_1.png", 4), 2));
    dir.write("soldier.plist", plist(frame("@_0.png", 40) + frame("@_1.png", 44) + frame("@_2.png", 48), 2));
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    testsupport::LogCapture log;
    // Returns -1 for a missing frame, so a frame that is absent cannot be mistaken for one at x
    // origin 0.
    auto x = [&](const char* name) {
        CCSpriteFrame* f = cache->spriteFrameByName(name);
        return f ? f->getRect().origin.x : -1.f;
    };

    // The birds take "@_1.png" and leave "@_0.png"; the soldier's sheet
    // then cannot add its "@_0.png" and says so.
    cache->addSpriteFramesWithFile("birds.plist");
    cache->removeSpriteFrameByName("@_1.png");
    // Only one soldier name is refused: "@_1.png" was freed by the removal above, and "@_2.png"
    // was never taken.
    cache->addSpriteFramesWithFile("soldier.plist");
    EXPECT_TRUE(log.contains("1 frame name(s) of sheet soldier.plist (first '@_0.png')"));
    EXPECT_EQ(x("@_0.png"), 0.f);
    EXPECT_EQ(x("@_1.png"), 44.f);
    // Removing the soldier's sheet takes its own two, not the bird left
    // under a name it lists; removing the birds' then takes that one.
    cache->removeSpriteFramesFromFile("soldier.plist");
    EXPECT_EQ(x("@_0.png"), 0.f);
    EXPECT_EQ(cache->frameCount(), 1u);
    cache->removeSpriteFramesFromFile("birds.plist");
    EXPECT_EQ(cache->frameCount(), 0u);

    // A frame put under a sheet's name by hand is no longer the sheet's.
    cache->addSpriteFramesWithFile("soldier.plist");
    CCSpriteFrame* mine = CCSpriteFrame::createWithTexture(cache->spriteFrameByName("@_2.png")->getTexture(),
                                                           CCRect(60, 0, 4, 4));
    // Replaces the sheet's "@_2.png" with a frame at x 60. After the sheet is removed, only this
    // hand-added frame remains, so the count is 1.
    cache->addSpriteFrame(mine, "@_2.png");
    cache->removeSpriteFramesFromFile("soldier.plist");
    EXPECT_EQ(cache->spriteFrameByName("@_2.png"), mine);
    EXPECT_EQ(cache->frameCount(), 1u);
    cache->removeSpriteFrames();

    // Read for oneself: the frames come back, the cache holds none of them.
    CCDictionary* own = cache->readSpriteFramesWithFile("birds.plist", nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->count(), 2u);
    auto* bird = dynamic_cast<CCSpriteFrame*>(own->objectForKey(std::string("@_1.png")));
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->getRect().origin.x, 4.f);
    EXPECT_EQ(cache->frameCount(), 0u);
    EXPECT_EQ(cache->readSpriteFramesWithFile("missing.plist", nullptr), nullptr);
    EXPECT_TRUE(log.contains("sheet missing.plist not loaded"));
}

// The caller's texture name overrides the sheet's "missing.png". It is found from the search-path
// root, not from the sheet's sheets/ folder. Comparing against addImage shows the frame uses the
// very texture cached under that name.
TEST_F(SheetTest, ATextureNamedByTheCallerIsFoundThroughTheSearchPaths) {
    // The sheet under sheets/, its picture named from the root as the
    // game names it, not next to the sheet.
    dir.write("sheets/s.plist", plist("<key>s</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                                      "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                                      "<key>sourceSize</key><string>{8,8}</string></dict>",
                                      2, "missing.png"));
    std::vector<unsigned char> png = gfxtest::encodePng(gfxtest::solid(16, 16, 1, 2, 3, 255), 16, 16, 4);
    dir.write("art/pic.png", std::string(png.begin(), png.end()));
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile("sheets/s.plist", "art/pic.png");
    CCSpriteFrame* frame = cache->spriteFrameByName("s");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), CCTextureCache::sharedTextureCache()->addImage("art/pic.png"));
}

// Each file breaks a different thing: not XML, no frames, an unknown format, some bad entries, and
// a missing texture. A missing file and an empty name are tried too. The loop must get through all
// of them.
TEST_F(SheetTest, BadSheetsAreLoggedAndSkipped) {
    dir.write("notxml.plist", "this is not a plist <<<");
    dir.write("noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
    dir.write("badformat.plist", plist("<key>x</key><dict/>", 7));
    dir.write("mixed.plist", plist("<key>bad</key><string>nope</string><key>good</key><dict><key>frame</key>"
                                   "<string>{{0,0},{4,4}}</string></dict><key>junk</key><dict><key>frame</key>"
                                   "<string>{{1,</string></dict>",
                                   2));
    dir.write("notexture.plist", plist("<key>t</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>", 2,
                                       "gone.png"));
    testsupport::LogCapture log;
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* f : {"notxml.plist", "noframes.plist", "badformat.plist", "mixed.plist", "notexture.plist",
                          "missing.plist", ""})
        cache->addSpriteFramesWithFile(f);
    // In mixed.plist, the entry that is a string rather than a dictionary is skipped, while its
    // good neighbour loads.
    EXPECT_NE(cache->spriteFrameByName("good"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("bad"), nullptr);
    ASSERT_NE(cache->spriteFrameByName("junk"), nullptr);   // malformed rect reads as zeros
    EXPECT_TRUE(cache->spriteFrameByName("junk")->getRect().equals(CCRectZero));
    // The texture gone.png does not exist, so the sheet adds no frames at all; the log names the
    // file.
    EXPECT_EQ(cache->spriteFrameByName("t"), nullptr);
    // An unknown frame name gives a null sprite and a "'nothing' not found" line instead of a
    // crash.
    EXPECT_EQ(CCSprite::createWithSpriteFrameName("nothing"), nullptr);
    EXPECT_TRUE(log.contains("not readable XML"));
    EXPECT_TRUE(log.contains("no frames dictionary"));
    EXPECT_TRUE(log.contains("format 7"));
    EXPECT_TRUE(log.contains("gone.png"));
    EXPECT_TRUE(log.contains("'nothing' not found"));
}

// A sheet's texture is read from the sheet's own folder only: a name that
// is absolute or has a ".." part (either separator) opens no file, not even
// one that exists, and the sheet adds no frames; one line names it. Names
// with sub-folders and spaces that stay inside load.
TEST_F(SheetTest, TextureNamesOutsideTheSheetsFolderAreNeverOpened) {
    std::vector<unsigned char> png = gfxtest::encodePng(gfxtest::solid(16, 16, 1, 2, 3, 255), 16, 16, 4);
    dir.write("sheets/art dir/pic one.png", std::string(png.begin(), png.end()));
    // Canonical form of the sheets folder, with a trailing slash so a sibling folder that only
    // shares the prefix does not match. Each opened path is made weakly canonical before the
    // comparison, so links in the temp path do not cause a false failure.
    const std::string inside = std::filesystem::canonical(dir.path() + "/sheets").string() + "/";
    const struct {
        std::string texture;
        bool loads;
    } cases[] = {
        {"../sheet.png", false},
        {"../../../../../../etc/passwd", false},
        {"art dir/../../sheet.png", false},
        {dir.path() + "/sheet.png", false},
        {"..\\sheet.png", false},
        {"art dir\\..\\..\\sheet.png", false},
        {"art dir/pic one.png", true},
    };
    // Static so the capture-less observer lambda can reach it; it is cleared for each case.
    static std::vector<std::string> opened;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texture);
        // Both names use the same n, because frame is initialised before n++ runs. Each case
        // writes its own sheet and frame, so a frame left by an earlier case cannot make a later
        // one pass.
        const std::string frame = "f" + std::to_string(n), sheet = "sheets/s" + std::to_string(n++) + ".plist";
        dir.write(sheet, plist("<key>" + frame + "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>",
                               2, c.texture.c_str()));
        testsupport::LogCapture log;
        opened.clear();
        CCFileUtils::setOpenObserver([](const std::string& path) { opened.push_back(path); });
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet.c_str());
        // The observer is cleared before the checks, so later file opens are not recorded.
        CCFileUtils::setOpenObserver(nullptr);
        for (const std::string& path : opened)
            EXPECT_EQ(std::filesystem::weakly_canonical(path).string().rfind(inside, 0), 0u) << path;
        // A texture that loads gives two opens, the sheet and its picture. A refused one gives
        // only the sheet's open, even when the named file exists (the absolute path to sheet.png).
        EXPECT_EQ(opened.size(), c.loads ? 2u : 1u) << "the sheet and its texture";
        EXPECT_EQ(log.count("outside its folder; refused"), c.loads ? 0u : 1u);
        // The refusal must be the only log line; an accepted name with spaces and a sub-folder
        // must log nothing.
        EXPECT_EQ(log.lines().size(), c.loads ? 0u : 1u);
        EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str()) != nullptr, c.loads);
    }
}

TEST_F(SheetTest, AnimateShowsFramesAtTheirDelayUnitsAndRestores) {
    CCTexture2D* tex = CCTextureCache::sharedTextureCache()->addImage("sheet.png");
    ASSERT_NE(tex, nullptr);
    CCArray* frames = CCArray::create();
    float units[3] = {1, 2, 1};   // 0.1 s per unit: frame 0 at 0, 1 at 0.1, 2 at 0.3; 0.4 s in all
    for (int i = 0; i < 3; ++i) {
        // Each frame starts with one reference from new; after addObject, release leaves the array
        // as its only owner.
        CCAnimationFrame* f = new CCAnimationFrame();
        f->initWithSpriteFrame(CCSpriteFrame::createWithTexture(tex, CCRect((float)i * 10, 0, 10, 10)), units[i],
                               nullptr);
        frames->addObject(f);
        f->release();
    }
    // Total 4 units × 0.1 s = 0.4 s. Frames start at fractions 0, 0.25 and 0.75 of the run.
    CCAnimation* animation = CCAnimation::create(frames, 0.1f, 1);
    animation->setRestoreOriginalFrame(true);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    CCAnimationCache::sharedAnimationCache()->addAnimation(animation, "walk");

    CCSprite* sprite = CCSprite::createWithTexture(tex, CCRect(50, 50, 10, 10));
    CCAnimate* animate = CCAnimate::create(animation);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    animate->startWithTarget(sprite);
    struct Step {
        float t;   // elapsed seconds
        float rectX;
    };
    for (Step s : {Step{0.05f, 0}, Step{0.15f, 10}, Step{0.25f, 10}, Step{0.35f, 20}}) {
        // update takes the elapsed fraction. For example, 0.15 s gives 0.15 / 0.4 = 0.375, which
        // is past 0.25, so frame 1 (x 10) shows. 0.35 s gives 0.875, which is past 0.75, so frame
        // 2 (x 20) shows.
        animate->update(s.t / 0.4f);
        EXPECT_EQ(sprite->getTextureRect().origin.x, s.rectX) << "t=" << s.t;
    }
    // setRestoreOriginalFrame(true) makes stop put back the sprite's own rect at x 50.
    animate->stop();
    EXPECT_EQ(sprite->getTextureRect().origin.x, 50);   // original frame back

    sprite->setDisplayFrameWithAnimationName("walk", 2);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 20);
    testsupport::LogCapture log;
    // Index 3 is past the three frames and "run" was never cached; both calls must leave frame 2
    // (x 20) showing.
    sprite->setDisplayFrameWithAnimationName("walk", 3);   // out of range: ignored
    sprite->setDisplayFrameWithAnimationName("run", 0);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 20);
    EXPECT_EQ(CCAnimate::create(nullptr), nullptr);

    // No delay units at all: every frame starts at once, no division by zero.
    CCAnimation* empty = CCAnimation::create(CCArray::create(), 0.1f, 1);
    CCAnimate* none = CCAnimate::create(empty);
    none->startWithTarget(sprite);
    none->update(1.0f);
}

TEST_F(SheetTest, BitmapFontLabelPlacesGlyphsAndSkipsUnknownOnes) {
    dir.write("font.fnt",
              "info face=\"t\" size=16\n"
              "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
              "page id=0 file=\"sheet.png\"\n"
              "chars count=2\n"
              "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0\n"
              "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0\n"
              "kerning first=65 second=66 amount=-2\n");
    // Character A (65) and character B (66) with a kerning of -2 between them. The expected
    // numbers follow from the .fnt lines above.
    CCLabelBMFont* label = CCLabelBMFont::create("AB", "font.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getChildrenCount(), 2u);
    // Width = A's advance 11, plus the kerning -2, plus B's advance 9, which is 18.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 11 - 2 + 9);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 20);
    // Glyph sprites are tagged by their index in the string, so tag 1 is the B.
    CCSprite* b = static_cast<CCSprite*>(label->getChildByTag(1));
    ASSERT_NE(b, nullptr);
    // x = pen position 9 (after A and the kerning) + B's xoffset 0 + half its width of 8, giving
    // 13.
    EXPECT_FLOAT_EQ(b->getPositionX(), 9 + 0 + 4);   // pen 11 - 2 kerning, half width 4
    // y counts down from the line top: lineHeight 20 minus (yoffset 2 + half the height of 12),
    // giving 12.
    EXPECT_FLOAT_EQ(b->getPositionY(), 20 - (2 + 6));

    testsupport::LogCapture log;
    label->setString("A\nZ");
    // Two lines at lineHeight 20 give 40. Z (code 90) has no glyph and is logged, but it does not
    // stop the layout.
    EXPECT_FLOAT_EQ(label->getContentSize().height, 40);
    EXPECT_TRUE(log.contains("no glyph 90"));
    EXPECT_EQ(CCLabelBMFont::create("A", "missing.fnt"), nullptr);
    dir.write("broken.fnt", "char id=65 x=0\n");
    // A file with only a partial char line, and no common or page lines, must make create return
    // null.
    EXPECT_EQ(CCLabelBMFont::create("A", "broken.fnt"), nullptr);
    // Purges the parsed font files so later tests read them fresh from disk.
    CCLabelBMFont::purgeCachedData();
}

// A font of our own: Latin letters 10 wide, Cyrillic 10, CJK 20, blank 5.
class WrapProbe : public CCLabelBMFont {
public:
    using CCLabelBMFont::wrappedChars;
};

// Encodes the wrapped code points back to UTF-8, with line feeds included, so they compare
// directly with the expected text.
std::string lines(const std::vector<unsigned int>& chars) {
    std::string out;
    for (unsigned int c : chars) cc_utf8_append(out, c);
    return out;
}

TEST_F(SheetTest, BitmapFontWrapsByCharactersNeverInsideOne) {
    std::string fnt = "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"sheet.png\"\n";
    auto glyph = [&](unsigned int id, int advance) {
        fnt += "char id=" + std::to_string(id) + " x=0 y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=" +
               std::to_string(advance) + "\n";
    };
    glyph(' ', 5);
    for (unsigned int c = 'a'; c <= 'z'; ++c) glyph(c, 10);
    // Covers the basic Cyrillic capitals and small letters, 0x410 to 0x44F, each 10 wide.
    for (unsigned int c = 0x410; c <= 0x44F; ++c) glyph(c, 10);
    // The six ideographs the CJK rows use, each 20 wide.
    for (unsigned int c : {0x4E2D, 0x6587, 0x5B57, 0x4F53, 0x6D4B, 0x8BD5}) glyph(c, 20);
    dir.write("wrap.fnt", fnt);

    struct Row {
        const char* name;
        const char* text;
        float width;
        const char* wrapped;
    };
    // Worked widths. "abc def" is 30 + 5 + 30 = 65, which fits 70. In 45, four letters (40) fit
    // and a fifth would make 50. "ab中" is 40 and fits 45. In 35, "abc" (30) plus 中 (20) would be
    // 50, so the break comes before 中.
    const Row rows[] = {
        {"latin at a blank", "abc def ghij", 70, "abc def\nghij"},
        {"blanks at the break dropped", "abc   def", 40, "abc\ndef"},
        {"long word cut between letters", "abcdefghij", 45, "abcd\nefgh\nij"},
        // 125 px of Cyrillic in 130 px: one line; in 100 px it breaks at the blank.
        {"cyrillic fits", "Жаба жабажаба", 130, "Жаба жабажаба"},
        {"cyrillic at a blank", "Жаба жабажаба", 100, "Жаба\nжабажаба"},
        {"cyrillic word cut between letters", "жабажабажаба", 45, "жаба\nжаба\nжаба"},
        {"cjk between any two", "中文字体测试", 50, "中文\n字体\n测试"},
        {"latin then cjk", "ab中文", 45, "ab中\n文"},
        {"cjk after latin word", "abc中", 35, "abc\n中"},
        {"line feeds kept", "ab\ncd", 200, "ab\ncd"},
        {"no width, no wrap", "abc def ghij", -1, "abc def ghij"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WrapProbe* label = new WrapProbe();
        // A width of -1 is passed through as is; its row expects no wrapping at all.
        ASSERT_TRUE(label->initWithString(r.text, "wrap.fnt", r.width));
        EXPECT_EQ(r.wrapped, lines(label->wrappedChars()));
        // The layout uses the same breaks: one line height per line.
        size_t count = 1;
        // Counts the lines in the expected text: one, plus one per line feed.
        for (const char* p = r.wrapped; *p; ++p) count += *p == '\n';
        EXPECT_FLOAT_EQ(20.f * count, label->getContentSize().height);
        label->release();
    }
    CCLabelBMFont::purgeCachedData();
}

TEST_F(SheetTest, TextLabelWrapsAtItsWidth) {
    // The empty font name and the size of 20 give the height of one line, used as the unit below.
    CCLabelTTF* one = CCLabelTTF::create("word word word word word word", "", 20);
    ASSERT_NE(one, nullptr);
    float lineHeight = one->getContentSize().height;
    EXPECT_GT(lineHeight, 10);
    CCLabelTTF* wrapped = CCLabelTTF::create("word word word word word word", "", 20, CCSize(100, 0),
                                             kCCTextAlignmentLeft);
    ASSERT_NE(wrapped, nullptr);
    // The label's width is fixed at the 100 given; the height of 0 lets it grow with the lines.
    EXPECT_FLOAT_EQ(wrapped->getContentSize().width, 100);
    // Six words in 100 pixels must take at least two lines.
    EXPECT_GE(wrapped->getContentSize().height, 2 * lineHeight);
    wrapped->setString("");
    EXPECT_STREQ(wrapped->getString(), "");
    CCLabelTTF* cjk = CCLabelTTF::create("继续闯荡", "", 20);
    ASSERT_NE(cjk, nullptr);
    // Four CJK characters at size 20 must measure more than 40 wide.
    EXPECT_GT(cjk->getContentSize().width, 40);

    // setFontName ignores its argument: labels given a font afterwards use
    // the game's font (the default font stands in while it is missing).
    cjk->setFontName("Arial");
    EXPECT_STREQ(cjk->getFontName(), "font/main.ttf");
    EXPECT_GT(cjk->getContentSize().width, 40);
    // A null name is also ignored and keeps the game font, without a crash.
    cjk->setFontName(nullptr);
    EXPECT_STREQ(cjk->getFontName(), "font/main.ttf");
}

TEST(ShaderCacheTest, StandardProgramsByKeyAndRegisteredKinds) {
    // Purging first means the registration below meets a cache built in this test, with the
    // standard programs already present.
    CCShaderCache::purgeSharedShaderCache();   // a cache of this test's own
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    for (const char* key : {kCCShader_PositionTextureColor, kCCShader_PositionTextureColorAlphaTest,
                            kCCShader_PositionColor, kCCShader_PositionTexture, kCCShader_PositionTexture_uColor,
                            kCCShader_PositionTextureA8Color, kCCShader_Position_uColor,
                            kCCShader_PositionLengthTexureColor})
        EXPECT_NE(cache->programForKey(key), nullptr) << key;
    EXPECT_EQ(cache->programForKey("ShaderNoSuch"), nullptr);
    EXPECT_EQ(cache->programForKey(nullptr), nullptr);

    static int built;
    built = 0;
    // The callback counts its calls, checks the type it is given, and builds the program as the
    // default program of type 0.
    CCShaderCache::registerShaderType(40, "ShaderTest", [](CCGLProgram* p, int type) {
        ++built;
        EXPECT_EQ(type, 40);
        CCShaderCache::sharedShaderCache()->loadDefaultShader(p, 0);
    });
    // The cache already exists, so registering builds the program at once: exactly one call.
    EXPECT_EQ(built, 1);   // an existing cache builds it at once
    EXPECT_NE(cache->programForKey("ShaderTest"), nullptr);
    CCGLProgram* untouched = new CCGLProgram();
    // Type 99 is not registered, so the program stays unlinked.
    cache->loadDefaultShader(untouched, 99);   // unknown type: left alone
    EXPECT_FALSE(untouched->isLinked());
    untouched->release();

    // From here on the test needs a GL context; the context helper's failure text is passed along
    // if there is none.
    CLIENT_REQUIRE_GL(gfxtest::ensureContext(), gfxtest::contextFailure());
    CCGLProgram* p = cache->programForKey(kCCShader_PositionTextureColor);
    p->use();
    EXPECT_TRUE(p->isLinked());
    // The standard PositionTextureColor program must have the MVP, sampler and ambient light
    // uniforms but no time uniform, which gives -1.
    EXPECT_NE(p->getUniformLocation(kCCUniformMVPMatrix), -1);
    EXPECT_NE(p->getUniformLocation(kCCUniformSampler), -1);
    EXPECT_NE(p->getUniformLocation(kCCUniformAmbientLight), -1);
    EXPECT_EQ(p->getUniformLocation(kCCUniformTime), -1);
    testsupport::LogCapture log;
    CCGLProgram bad;
    // A vertex shader that does not compile must make init return false and log "does not
    // compile".
    EXPECT_FALSE(bad.initWithVertexShaderByteArray("void main() { oops }", "void main() {}"));
    EXPECT_TRUE(log.contains("does not compile"));
}
