// A rich-text label drawn into the offscreen window: coloured text, an
// underlined link, a table with a frame and a filled cell, a picture and
// outlined CJK text in the labels' font ("font/main.ttf" at 20 pixels,
// stroke then fill). Each element's box must be inked in its colours. The
// frame is saved as gui_rich_text.png in the working folder.
//
// The same label is then drawn again in a second window: glyph textures,
// programs and cached pictures belong to the first window's context and
// must be made again for the second, not drawn from the dead one.
#include <gtest/gtest.h>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCFrameCapture.h"
#include "CCGraphicsHooks.h"
#include "CCImage.h"
#include "CCMatrixStack.h"
#include "CCScene.h"
#include "CCShaderCache.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"
#include "glyphs/FontFactory.h"
#include "richtext/CCHTMLLabel.h"
#include "richtext/REleDrawables.h"
#include "richtext/REleHTMLSpans.h"
#include "richtext/REleHTMLTable.h"
#include "test_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

struct Rgb {
    int r, g, b;
};

template <class T>
void collect(IRichElement* e, std::vector<T*>& out) {
    if (T* t = dynamic_cast<T*>(e)) out.push_back(t);
    if (element_list_t* children = e->getChildren())
        for (IRichElement* c : *children) collect(c, out);
}

template <class T>
std::vector<T*> all(CCRichNode* node) {
    std::vector<T*> out;
    for (IRichElement* e : node->getElements()) collect(e, out);
    return out;
}

}  // namespace

void drawAndCheckLabel(const std::string& pic);

TEST(RichTextPixels, LabelDrawsColoursLinkTablePictureAndOutlinedCJKInOneWindowThenTheNext) {
    testsupport::TempDir dir;
    std::vector<unsigned char> magenta(24 * 16 * 4);
    for (size_t i = 0; i < magenta.size(); i += 4) {
        magenta[i] = 255;
        magenta[i + 1] = 0;
        magenta[i + 2] = 255;
        magenta[i + 3] = 255;
    }
    CCImage picture;
    ASSERT_TRUE(picture.initWithImageData(magenta.data(), (int)magenta.size(), CCImage::kFmtRawData, 24, 16, 8));
    const std::string pic = dir.path() + "/pic.png";
    ASSERT_TRUE(picture.saveToFile(pic.c_str(), false));
    for (const char* window : {"first window", "second window"}) {
        SCOPED_TRACE(window);
        drawAndCheckLabel(pic);
        if (HasFatalFailure() || IsSkipped()) return;
    }
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCPoolManager::sharedPoolManager()->pop();
}

// Opens a window, draws the label in it, checks it and closes the window.
void drawAndCheckLabel(const std::string& pic) {
    struct Closing {
        ~Closing() {
            CCDirector::purgeSharedDirector();
            CCEGLView::purgeSharedOpenGLView();
            CCDirectorCaller::destroy();
            CCPoolManager::sharedPoolManager()->pop();
        }
    } closing;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    CLIENT_REQUIRE_GL(view->isOpenGLReady(), view->getFailureReason());
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1136, 640, kResolutionExactFit);
    ccInstallGraphicsHooks();

    // The labels' font, as a text widget makes it.
    CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SOURCE_DIR "/resources");
    dfont::FontCatalog* font = dfont::FontFactory::instance()->create_font(
        "font/main.ttf_20", "font/main.ttf", 0xFFFFFFFF, 20, dfont::FontStyleStrokeFill, 2.0f, 0xFF072134, 0,
        dfont::dfont_default_ppi);
    ASSERT_NE(nullptr, font);
    ASSERT_NE(font, dfont::FontFactory::instance()->find_font("default", false)) << "font/main.ttf opens";

    const std::string markup =
        "<font color='#ff3030'>Red</font> <font color='#30ff30'>Green</font> <a href='x'>link</a><br/>"
        "<table width='220' border='3' bordercolor='#ffff00' frame='box' cellpadding='2'>"
        "<tr><td bgcolor='#2040ff'>A</td><td>B</td></tr></table>"
        "<img src='" + pic + "'/> \xE4\xB8\xAD\xE6\x96\x87\xE6\x8F\x8F\xE8\xBE\xB9 done";
    CCHTMLLabel* label = CCHTMLLabel::createWithString(markup.c_str(), CCSize(400, 0), "font/main.ttf_20");
    ASSERT_NE(nullptr, label);
    label->setAnchorPoint(CCPoint(0, 1));
    label->setPosition(CCPoint(40, 600));
    CCScene* scene = CCScene::create();
    scene->addChild(label);

    ccApplyDirectorProjection();
    glClearColor(0.35f, 0.35f, 0.35f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLPushMatrix();
    scene->visit();
    kmGLPopMatrix();
    ccGLFlushPending();

    CCImage* frame = ccCaptureFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->saveToFile("gui_rich_text.png", false));
    auto at = [frame](int x, int y) {
        const unsigned char* p = frame->getData() + ((size_t)(frame->getHeight() - 1 - y) * frame->getWidth() + x) * 4;
        return Rgb{p[0], p[1], p[2]};
    };
    CCRichNode* node = label->getRichNode();
    // World pixel of a point of the rich node's space.
    auto world = [node](float x, float y) { return node->convertToWorldSpace(CCPoint(x, y)); };
    // Pixels in an element's box (global rect) that pass a test.
    auto count = [&](IRichElement* e, const std::function<bool(const Rgb&)>& test) {
        const RPos g = e->getGlobalPosition();
        const RRect& r = e->getMetrics()->rect;
        const CCPoint tl = world(g.x, g.y);
        int n = 0;
        for (int y = (int)tl.y - r.h; y < (int)tl.y; ++y)
            for (int x = (int)tl.x; x < (int)tl.x + r.w; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    };
    auto fill = [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto stroke = [](const Rgb& c) { return c.r < 80 && c.b < 40 && c.r > c.b + 15; };
    // The clear colour, 0.35 grey.
    auto background = [](const Rgb& c) {
        return std::abs(c.r - 89) < 6 && std::abs(c.g - 89) < 6 && std::abs(c.b - 89) < 6;
    };

    std::vector<REleGlyph*> glyphs = all<REleGlyph>(node);
    ASSERT_GT(glyphs.size(), 20u);
    // "Red": red fill; "Green": green fill.
    int red = 0, green = 0;
    for (int i = 0; i < 3; ++i) red += count(glyphs[i], [](const Rgb& c) { return c.r > 200 && c.g < 90 && c.b < 90; });
    for (int i = 4; i < 9; ++i) green += count(glyphs[i], [](const Rgb& c) { return c.g > 200 && c.r < 90 && c.b < 90; });
    EXPECT_GT(red, 30) << "red text";
    EXPECT_GT(green, 40) << "green text";

    // The link's underline: a band under "link", 1 pixel thick at this
    // size (20 / 20 + 1 for boxes under 20 high). It lies under the glyph
    // atlases, so the outlined letters' lowest row covers it where they
    // touch it: every pixel of it is inked, white or outline, none is
    // background.
    std::vector<REleHTMLAnchor*> links = all<REleHTMLAnchor>(node);
    ASSERT_EQ(1u, links.size());
    ASSERT_EQ(1u, links[0]->getUnderlines().size());
    REleSolidPolygon* underline = links[0]->getUnderlines()[0];
    const RRect& ur = underline->getMetrics()->rect;
    EXPECT_GE(ur.w, 30);
    const int underlinePixels = ur.w * ur.h;
    const int whitePixels = count(underline, fill);
    EXPECT_GE(whitePixels, underlinePixels / 3) << "white underline";
    EXPECT_EQ(0, count(underline, background)) << "no background shows through the underline";

    // The table: a yellow frame, a blue first cell.
    std::vector<REleHTMLTable*> tables = all<REleHTMLTable>(node);
    ASSERT_EQ(1u, tables.size());
    const RPos tg = tables[0]->getGlobalPosition();
    const CCPoint frameTop = world(tg.x + 50, tg.y - 1);
    const Rgb border = at((int)frameTop.x, (int)frameTop.y);
    EXPECT_TRUE(border.r > 240 && border.g > 240 && border.b < 30) << "frame " << border.r << "," << border.g << "," << border.b;
    REleHTMLCell* cell = all<REleHTMLCell>(node).at(0);
    const RPos cg = cell->getGlobalPosition();
    const CCPoint inCell = world(cg.x + cell->getMetrics()->rect.w - 4, cg.y - 3);
    const Rgb blue = at((int)inCell.x, (int)inCell.y);
    EXPECT_TRUE(blue.b > 240 && blue.r < 50) << "cell " << blue.r << "," << blue.g << "," << blue.b;
    EXPECT_GT(count(glyphs[14], fill), 10) << "the cell's letter over its fill";

    // The picture, magenta.
    REleHTMLImg* img = all<REleHTMLImg>(node).at(0);
    EXPECT_EQ(24 * 16, count(img, [](const Rgb& c) { return c.r > 240 && c.g < 15 && c.b > 240; }));

    // Outlined CJK: white fill inside a dark brown (0x34, 0x21, 0x07) stroke.
    int cjk = 0;
    for (REleGlyph* g : glyphs) {
        if (g->getCharCode() < 0x4E00) continue;
        ++cjk;
        EXPECT_GT(count(g, fill), 15) << "fill of U+" << std::hex << g->getCharCode();
        EXPECT_GT(count(g, stroke), 15) << "stroke of U+" << std::hex << g->getCharCode();
    }
    EXPECT_EQ(4, cjk);
    frame->release();
    scene->cleanup();
}
