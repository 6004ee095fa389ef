// Pixel tests of the composite nodes: render texture, progress timer,
// nine-slice sprite, draw node, character-map label.
#include <gtest/gtest.h>

#include "CCClippingNode.h"
#include "CCDrawNode.h"
#include "CCImage.h"
#include "CCLabelAtlas.h"
#include "CCLayer.h"
#include "CCProgressTimer.h"
#include "CCRenderTexture.h"
#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "CCTexture2D.h"
#include "CCTextureAtlas.h"
#include "CCAtlasNode.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"
#include "gfx_support.h"
#include "test_support.h"

USING_NS_CC;
USING_NS_CC_EXT;
using gfxtest::near;
using gfxtest::readPixel;
using gfxtest::str;

namespace {

// On black.
class NodePixelTest : public gfxtest::PixelFixture {
protected:
    CCSprite* whiteSprite(int w, int h) {
        CCSprite* s = CCSprite::create(png("w.png", gfxtest::solid(w, h, 255, 255, 255, 255), w, h).c_str());
        s->getTexture()->setAliasTexParameters();
        return s;
    }
};

bool lit(const gfxtest::Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool dark(const gfxtest::Pixel& p) { return p.r < 30 && p.g < 30 && p.b < 30; }

}  // namespace

TEST_F(NodePixelTest, RenderTextureDrawnAndReadBack) {
    CCRenderTexture* rt = CCRenderTexture::create(32, 32);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 1, 0, 1);
    CCLayerColor* red = CCLayerColor::create(ccc4(255, 0, 0, 255), 16, 8);   // bottom-left corner
    red->visit();
    rt->end();

    // Read back: top row first, so the red block is in the bottom-left of the picture.
    CCImage* img = rt->newCCImage(true);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getWidth(), 32);
    const unsigned char* d = img->getData();
    auto at = [&](int x, int yFromTop) { return d + ((size_t)yFromTop * 32 + x) * 4; };
    EXPECT_EQ(at(2, 30)[0], 255);   // bottom-left: red
    EXPECT_EQ(at(2, 30)[1], 0);
    EXPECT_EQ(at(20, 2)[1], 255);   // top-right: green
    EXPECT_EQ(at(20, 2)[0], 0);
    img->release();

    // The framebuffer and viewport were restored: drawing the render
    // texture's sprite on screen shows the same picture the right way up.
    rt->setPosition(CCPoint(100, 100));   // centred there
    rt->visit();
    EXPECT_TRUE(near(readPixel(86, 86), 255, 0, 0, 255)) << str(readPixel(86, 86));
    EXPECT_TRUE(near(readPixel(110, 110), 0, 255, 0, 255)) << str(readPixel(110, 110));
    EXPECT_TRUE(dark(readPixel(130, 130)));

    std::string saved = dir.path() + "/rt.png";
    EXPECT_TRUE(rt->saveToFile(saved.c_str()));
    CCImage back;
    EXPECT_TRUE(back.initWithImageFile(saved.c_str()));
    EXPECT_EQ(back.getWidth(), 32);
}

// A new render texture holds transparent black everywhere, even when made
// inside a scissor box; the caller's clear colour and scissor test stay.
TEST_F(NodePixelTest, NewRenderTextureStartsTransparent) {
    // A white one made and freed first, so the new one's storage may be the
    // old one's memory.
    CCRenderTexture* old = new CCRenderTexture();
    ASSERT_TRUE(old->initWithWidthAndHeight(16, 16, kCCTexture2DPixelFormat_RGBA8888, 0));
    old->clear(1, 1, 1, 1);
    old->release();
    glClearColor(1, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    CCRenderTexture* rt = CCRenderTexture::create(16, 16);
    EXPECT_EQ(GL_TRUE, glIsEnabled(GL_SCISSOR_TEST));
    GLfloat clear[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(1.f, clear[0]);
    EXPECT_EQ(0.f, clear[1]);
    EXPECT_EQ(1.f, clear[3]);
    ASSERT_NE(rt, nullptr);
    CCImage* img = rt->newCCImage(true);
    ASSERT_NE(img, nullptr);
    size_t nonZero = 0;
    for (int i = 0; i < img->getDataLen(); ++i) nonZero += img->getData()[i] != 0;
    EXPECT_EQ(0u, nonZero);
    img->release();
}

TEST_F(NodePixelTest, ProgressTimerAtQuarter) {
    struct Case {
        const char* name;
        CCProgressTimerType type;
        CCPoint midpoint, rate;
        // Sample points in the 64x64 sprite (from its bottom left) and whether lit.
        std::vector<std::pair<CCPoint, bool>> samples;
    };
    std::vector<Case> cases = {
        // Bar from the left edge, growing horizontally: the left quarter.
        {"bar", kCCProgressTimerTypeBar, CCPoint(0, 0.5f), CCPoint(1, 0),
         {{CCPoint(4, 32), true}, {CCPoint(12, 60), true}, {CCPoint(20, 4), false}, {CCPoint(40, 32), false}}},
        // Radial from twelve o'clock clockwise: the top-right quadrant.
        {"radial", kCCProgressTimerTypeRadial, CCPoint(0.5f, 0.5f), CCPoint(1, 1),
         {{CCPoint(48, 48), true}, {CCPoint(60, 60), true}, {CCPoint(16, 48), false}, {CCPoint(48, 16), false},
          {CCPoint(16, 16), false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfxtest::beginFrame(0, 0, 0, 1);
        CCProgressTimer* timer = CCProgressTimer::create(whiteSprite(64, 64));
        ASSERT_NE(timer, nullptr);
        timer->setType(c.type);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(25);
        timer->setAnchorPoint(CCPointZero);
        timer->setPosition(CCPoint(50, 50));
        timer->visit();
        for (const auto& s : c.samples) {
            gfxtest::Pixel p = readPixel(50 + (int)s.first.x, 50 + (int)s.first.y);
            EXPECT_EQ(lit(p), s.second) << "at " << s.first.x << "," << s.first.y << " " << str(p);
        }
    }
    CCProgressTimer* timer = CCProgressTimer::create(whiteSprite(8, 8));
    timer->setPercentage(250);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-3);
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_EQ(timer->getVertexDataCount(), 0);
    EXPECT_EQ(CCProgressTimer::create(nullptr), nullptr);
}

// When the context ends every texture, program and render target lets go
// of its GL names (while the context is still current, so nothing later
// deletes a name of the next context); programs build again on their next
// use and the texture cache loads its files again.
TEST_F(NodePixelTest, TexturesProgramsAndTargetsLetGoOfTheirNamesWhenTheContextEnds) {
    const std::string file = png("g.png", gfxtest::solid(16, 16, 0, 255, 0, 255), 16, 16);
    CCSprite* sprite = CCSprite::create(file.c_str());
    ASSERT_NE(sprite, nullptr);
    CCTexture2D* texture = sprite->getTexture();
    CCGLProgram* program = sprite->getShaderProgram();
    program->use();
    CCRenderTexture* target = CCRenderTexture::create(8, 8);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(texture->isUploaded() && program->isLinked());

    ccGLContextWillEnd();
    EXPECT_FALSE(texture->isUploaded());
    EXPECT_FALSE(program->isLinked());
    EXPECT_EQ(nullptr, target->newCCImage()) << "no framebuffer any more";
    EXPECT_EQ(nullptr, CCTextureCache::sharedTextureCache()->textureForKey(file.c_str()));

    gfxtest::beginFrame(0, 0, 0, 1);
    CCSprite* again = CCSprite::create(file.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(texture, again->getTexture()) << "the file is loaded again";
    again->setPosition(CCPoint(40, 40));
    again->visit();
    EXPECT_TRUE(near(readPixel(40, 40), 0, 255, 0, 255)) << str(readPixel(40, 40));
    // The sprite may have drawn through a variant of its program; the
    // program itself builds again when it is next used.
    program->use();
    EXPECT_TRUE(program->isLinked()) << "built again on its next use";
}

// A timer whose texture is already the bound one, drawn right after sprites
// of another texture were queued: the queued sprites go out first and the
// timer still draws its own picture, not theirs.
TEST_F(NodePixelTest, ProgressTimerAfterQueuedSpritesOfAnotherTexture) {
    CCSprite* red = CCSprite::create(png("r.png", gfxtest::solid(32, 32, 255, 0, 0, 255), 32, 32).c_str());
    CCProgressTimer* timer = CCProgressTimer::create(whiteSprite(32, 32));   // its texture bound last
    ASSERT_NE(red, nullptr);
    ASSERT_NE(timer, nullptr);
    timer->setType(kCCProgressTimerTypeBar);
    timer->setMidpoint(CCPoint(0, 0.5f));
    timer->setBarChangeRate(CCPoint(1, 0));
    timer->setPercentage(100);
    timer->setAnchorPoint(CCPointZero);
    timer->setPosition(CCPoint(100, 100));
    red->setAnchorPoint(CCPointZero);
    red->setPosition(CCPoint(20, 20));
    red->visit();   // queued, not drawn yet
    timer->visit();
    EXPECT_TRUE(near(readPixel(30, 30), 255, 0, 0, 255)) << str(readPixel(30, 30));
    EXPECT_TRUE(lit(readPixel(116, 116))) << str(readPixel(116, 116));
}

// Reads the corner rectangles a quartar bar is made of.
class QuartarProbe : public CCProgressTimer {
public:
    static QuartarProbe* create(CCSprite* sprite) {
        QuartarProbe* t = new QuartarProbe();
        t->initWithSprite(sprite);
        t->autorelease();
        return t;
    }
    // Each pair of triangles as "x0,y0-x1,y1" in the sprite's points.
    std::vector<std::string> rects() const {
        std::vector<std::string> out;
        for (size_t i = 0; i + 6 <= m_vertexData.size(); i += 6) {
            const ccVertex2F& a = m_vertexData[i].vertices;
            const ccVertex2F& b = m_vertexData[i + 2].vertices;
            char buf[64];
            snprintf(buf, sizeof(buf), "%g,%g-%g,%g", a.x, a.y, b.x, b.y);
            out.push_back(buf);
        }
        return out;
    }
    const ccV2F_C4B_T2F& vertex(size_t i) const { return m_vertexData[i]; }
};

TEST_F(NodePixelTest, QuartarBarShowsFourCornersThatShrinkWithThePercentage) {
    QuartarProbe* timer = QuartarProbe::create(whiteSprite(64, 32));
    timer->setType(kCCProgressTimerTypeQuartarBar);
    timer->setMidpoint(CCPoint(0.5f, 0.5f));
    timer->setBarChangeRate(CCPoint(1, 1));
    struct Row {
        float percent;
        std::vector<std::string> rects;   // top left, bottom left, bottom right, top right
    };
    const Row rows[] = {
        {100, {"0,16-32,32", "0,0-32,16", "32,0-64,16", "32,16-64,32"}},
        {50, {"0,24-16,32", "0,0-16,8", "48,0-64,8", "48,24-64,32"}},
        {0, {}},
    };
    for (const Row& r : rows) {
        timer->setPercentage(r.percent);
        EXPECT_EQ(r.rects, timer->rects()) << r.percent << " %";
    }
    // Texture coordinates follow the same alpha points as the positions.
    timer->setPercentage(50);
    const ccV3F_C4B_T2F_Quad& q = timer->getSprite()->getQuad();
    EXPECT_FLOAT_EQ(q.bl.texCoords.u + (q.br.texCoords.u - q.bl.texCoords.u) * 0.75f,
                    timer->vertex(6 * 2).texCoords.u);

    // At 50 % only the four corner rectangles (a quarter of each side) are drawn.
    timer->setAnchorPoint(CCPointZero);
    timer->setPosition(CCPoint(40, 40));
    timer->visit();
    const struct {
        int x, y;
        bool lit;
    } samples[] = {{2, 30, true}, {14, 2, true}, {50, 4, true}, {62, 29, true},   // corners
                   {20, 30, false}, {32, 16, false}, {2, 16, false}, {60, 12, false}};
    for (const auto& s : samples) {
        gfxtest::Pixel p = readPixel(40 + s.x, 40 + s.y);
        EXPECT_EQ(s.lit, lit(p)) << "at " << s.x << "," << s.y << " " << str(p);
    }
}

TEST_F(NodePixelTest, NineSliceStretchesCentreAndKeepsCorners) {
    // 12x12 picture: 4-pixel red corners, green edges, blue centre.
    std::vector<unsigned char> px = gfxtest::solid(12, 12, 0, 0, 255, 255);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            unsigned char* p = &px[((size_t)y * 12 + x) * 4];
            if (edgeX && edgeY) { p[0] = 255; p[1] = 0; p[2] = 0; }
            else if (edgeX || edgeY) { p[0] = 0; p[1] = 255; p[2] = 0; }
        }
    png("nine.png", px, 12, 12);
    CCScale9Sprite* nine = CCScale9Sprite::create("nine.png", CCRectZero, CCRect(4, 4, 4, 4));
    ASSERT_NE(nine, nullptr);
    nine->getBatchNode()->getTexture()->setAliasTexParameters();
    EXPECT_EQ(nine->getOriginalSize().width, 12);
    nine->setPreferredSize(CCSize(100, 60));
    nine->setAnchorPoint(CCPointZero);
    nine->setPosition(CCPoint(20, 20));
    nine->visit();
    // Corners stay 4x4 red at each corner of the 100x60 box.
    for (auto xy : {std::make_pair(21, 21), std::make_pair(23, 78), std::make_pair(118, 21), std::make_pair(117, 77)})
        EXPECT_TRUE(near(readPixel(xy.first, xy.second), 255, 0, 0, 255)) << xy.first << "," << xy.second;
    // Just inside a corner's 4 pixels the edge starts.
    EXPECT_TRUE(near(readPixel(26, 21), 0, 255, 0, 255)) << str(readPixel(26, 21));
    EXPECT_TRUE(near(readPixel(21, 26), 0, 255, 0, 255)) << str(readPixel(21, 26));
    // The centre fills the middle.
    EXPECT_TRUE(near(readPixel(70, 50), 0, 0, 255, 255)) << str(readPixel(70, 50));
    EXPECT_TRUE(near(readPixel(30, 30), 0, 0, 255, 255)) << str(readPixel(30, 30));
    EXPECT_TRUE(dark(readPixel(125, 50)));   // outside

    testsupport::LogCapture log;
    EXPECT_EQ(CCScale9Sprite::create("missing.png"), nullptr);
    CCScale9Sprite* empty = CCScale9Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getShaderProgram(), nullptr);   // no batch node yet
}

TEST_F(NodePixelTest, DrawNodeAndCharacterMapLabel) {
    CCDrawNode* draw = CCDrawNode::create();
    CCPoint square[4] = {CCPoint(10, 10), CCPoint(40, 10), CCPoint(40, 40), CCPoint(10, 40)};
    draw->drawPolygon(square, 4, ccc4f(1, 0, 0, 1), 0, ccc4f(0, 0, 0, 0));
    draw->drawDot(CCPoint(100, 100), 10, ccc4f(0, 1, 0, 1));
    draw->drawSegment(CCPoint(150, 20), CCPoint(200, 20), 3, ccc4f(0, 0, 1, 1));
    draw->visit();
    EXPECT_TRUE(near(readPixel(25, 25), 255, 0, 0, 255));
    EXPECT_TRUE(near(readPixel(100, 100), 0, 255, 0, 255));
    EXPECT_TRUE(dark(readPixel(108, 108)));   // corner of the dot's square: outside the disc
    EXPECT_TRUE(near(readPixel(175, 20), 0, 0, 255, 255));
    EXPECT_TRUE(dark(readPixel(175, 26)));

    // Map of 4 tiles 2x2 pixels: '0' white, '1' red, '2' green, '3' blue.
    std::vector<unsigned char> map = gfxtest::solid(8, 2, 0, 0, 0, 255);
    const unsigned char colours[4][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) memcpy(&map[((size_t)y * 8 + x) * 4], colours[x / 2], 3);
    png("digits.png", map, 8, 2);
    CCLabelAtlas* label = CCLabelAtlas::create("21x", "digits.png", 2, 2, '0');
    ASSERT_NE(label, nullptr);
    label->getTexture()->setAliasTexParameters();
    EXPECT_EQ(label->getContentSize().width, 6);
    label->setScale(10);
    label->setAnchorPoint(CCPointZero);
    label->setPosition(CCPoint(150, 150));
    label->visit();
    EXPECT_TRUE(near(readPixel(155, 155), 0, 255, 0, 255)) << str(readPixel(155, 155));   // '2'
    EXPECT_TRUE(near(readPixel(175, 155), 255, 0, 0, 255)) << str(readPixel(175, 155));   // '1'
    EXPECT_TRUE(dark(readPixel(195, 155)));   // 'x' is not in the map: nothing drawn
}

TEST_F(NodePixelTest, AtlasNodeGrowsItsAtlasAndTintsEveryQuadWithItsColour) {
    // As a rich-text atlas uses it: no tiles, quads placed one by one.
    CCAtlasNode* node = new CCAtlasNode();
    ASSERT_TRUE(node->initWithTexture(whiteSprite(4, 4)->getTexture(), 0, 0, 1));
    node->autorelease();
    CCTextureAtlas* atlas = node->getTextureAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(1u, atlas->getCapacity());
    atlas->resizeCapacity(3);
    for (unsigned int i = 0; i < 3; ++i) {
        ccV3F_C4B_T2F_Quad q;
        memset(&q, 0, sizeof(q));
        const float x = 20.f * i;
        q.bl = {vertex3(x, 0, 0), {0, 255, 0, 255}, tex2(0, 1)};
        q.br = {vertex3(x + 10, 0, 0), {0, 255, 0, 255}, tex2(1, 1)};
        q.tl = {vertex3(x, 10, 0), {0, 255, 0, 255}, tex2(0, 0)};
        q.tr = {vertex3(x + 10, 10, 0), {0, 255, 0, 255}, tex2(1, 0)};
        atlas->updateQuad(&q, i);
    }
    testsupport::LogCapture log;
    ccV3F_C4B_T2F_Quad extra = atlas->getQuads()[0];
    atlas->updateQuad(&extra, 3);
    EXPECT_TRUE(log.contains("past the capacity"));
    EXPECT_EQ(3u, atlas->getTotalQuads());
    node->setQuadsToDraw(3);
    node->setColor(ccc3(255, 0, 0));   // tints the green vertex colours away
    node->setPosition(CCPoint(100, 100));
    node->visit();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(near(readPixel(105 + 20 * i, 105), 255, 0, 0, 255)) << i << " " << str(readPixel(105 + 20 * i, 105));
    }
    EXPECT_TRUE(dark(readPixel(115, 105)));

    gfxtest::beginFrame(0, 0, 0, 1);
    node->setOpacity(128);
    node->setQuadsToDraw(1);
    node->visit();
    EXPECT_TRUE(near(readPixel(105, 105), 128, 0, 0, 255, 3)) << str(readPixel(105, 105));
    EXPECT_TRUE(dark(readPixel(125, 105)));
    atlas->removeAllQuads();
    gfxtest::beginFrame(0, 0, 0, 1);
    node->visit();
    EXPECT_TRUE(dark(readPixel(105, 105)));
}

TEST_F(NodePixelTest, ClippingNodeDrawsChildrenOnlyInsideItsStencil) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        gfxtest::beginFrame(0, 0, 0, 1);
        CCDrawNode* stencil = CCDrawNode::create();
        CCPoint square[4] = {CCPoint(20, 20), CCPoint(60, 20), CCPoint(60, 60), CCPoint(20, 60)};
        stencil->drawPolygon(square, 4, ccc4f(1, 1, 1, 1), 0, ccc4f(0, 0, 0, 0));
        CCClippingNode* clip = CCClippingNode::create(stencil);
        clip->setInverted(inverted);
        clip->addChild(CCLayerColor::create(ccc4(255, 0, 0, 255), 100, 100));
        clip->visit();
        EXPECT_EQ(near(readPixel(40, 40), 255, 0, 0, 255), !inverted) << str(readPixel(40, 40));
        EXPECT_EQ(near(readPixel(80, 80), 255, 0, 0, 255), inverted) << str(readPixel(80, 80));
        EXPECT_TRUE(dark(readPixel(150, 150)));   // beyond the layer either way
    }
    // Without a stencil the children draw unclipped.
    gfxtest::beginFrame(0, 0, 0, 1);
    CCClippingNode* none = CCClippingNode::create();
    none->addChild(CCLayerColor::create(ccc4(0, 255, 0, 255), 10, 10));
    none->visit();
    EXPECT_TRUE(near(readPixel(5, 5), 0, 255, 0, 255));
}
