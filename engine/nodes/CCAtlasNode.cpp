/*
 * Draws equally sized tiles cut from one texture. The quads live in a retained CCTextureAtlas, and
 * this node keeps their vertex colours and its blend mode in step with its colour, opacity and
 * texture. Initialisation loads or takes a texture, sizes the atlas for itemsToRender quads and
 * works out how many tiles fit per row and per column. Every colour or opacity change rewrites the
 * colour of each quad, and draw hands at most m_uQuadsToDraw of them to the shared render queue.
 */
#include "CCAtlasNode.h"

#include <algorithm>

#include "CCLog.h"
#include "CCRenderQueue.h"
#include "CCShaderCache.h"
#include "CCTexture2D.h"
#include "CCTextureAtlas.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

CCAtlasNode* CCAtlasNode::create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                 unsigned int itemsToRender) {
    CCAtlasNode* n = new CCAtlasNode();
    if (n->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender)) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

CCAtlasNode::CCAtlasNode() = default;

CCAtlasNode::~CCAtlasNode() { CC_SAFE_RELEASE(m_pTextureAtlas); }

bool CCAtlasNode::initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                   unsigned int itemsToRender) {
    // A null path, or an image the cache cannot load, fails init.
    CCTexture2D* texture = tile ? CCTextureCache::sharedTextureCache()->addImage(tile) : nullptr;
    if (!texture) return false;
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender) {
    if (!texture) {
        CCLog("CCAtlasNode: no texture");
        return false;
    }
    if (!CCNodeRGBA::init()) return false;
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(texture, itemsToRender);
    if (!atlas) return false;
    setTextureAtlas(atlas);
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    // E.g. a texture 256 pixels wide with 32-pixel tiles gives 8 per row; a tile size of 0 gives 0
    // instead of dividing by zero.
    m_uItemsPerRow = tileWidth ? (unsigned int)(texture->getPixelsWide() / tileWidth) : 0;
    m_uItemsPerColumn = tileHeight ? (unsigned int)(texture->getPixelsHigh() / tileHeight) : 0;
    m_uQuadsToDraw = itemsToRender;
    // Must follow setTextureAtlas, because the blend mode depends on the atlas texture.
    updateBlendFunc();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

CCTexture2D* CCAtlasNode::getTexture() { return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr; }

void CCAtlasNode::setTexture(CCTexture2D* texture) {
    // Without an atlas the texture is dropped; passing the same texture again skips the blend
    // update.
    if (!m_pTextureAtlas || texture == m_pTextureAtlas->getTexture()) return;
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
}

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas) {
    CC_SAFE_RETAIN(atlas);
    CC_SAFE_RELEASE(m_pTextureAtlas);
    m_pTextureAtlas = atlas;
}

void CCAtlasNode::updateBlendFunc() {
    CCTexture2D* texture = getTexture();
    // Textures without premultiplied alpha blend by SRC_ALPHA and keep their RGB. Premultiplied
    // ones, or no texture, use the default blend and have opacity scale RGB.
    if (texture && !texture->hasPremultipliedAlpha()) {
        m_tBlendFunc.src = GL_SRC_ALPHA;
        m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
        m_bIsOpacityModifyRGB = false;
    } else {
        m_tBlendFunc.src = CC_BLEND_SRC;
        m_tBlendFunc.dst = CC_BLEND_DST;
        m_bIsOpacityModifyRGB = true;
    }
}

void CCAtlasNode::applyColorToQuads() {
    ccColor4B c = {_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
    if (m_bIsOpacityModifyRGB) {
        // E.g. red 200 at opacity 128: 200 * 128 / 255 = 100 with integer division.
        c.r = (GLubyte)(c.r * _displayedOpacity / 255);
        c.g = (GLubyte)(c.g * _displayedOpacity / 255);
        c.b = (GLubyte)(c.b * _displayedOpacity / 255);
    }
    if (!m_pTextureAtlas) return;
    ccV3F_C4B_T2F_Quad* quads = m_pTextureAtlas->getQuads();
    for (unsigned int i = 0; i < m_pTextureAtlas->getTotalQuads(); ++i) {
        quads[i].tl.colors = quads[i].tr.colors = quads[i].bl.colors = quads[i].br.colors = c;
    }
}

void CCAtlasNode::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    applyColorToQuads();
}

void CCAtlasNode::setOpacity(GLubyte opacity) {
    CCNodeRGBA::setOpacity(opacity);
    applyColorToQuads();
}

void CCAtlasNode::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    applyColorToQuads();
}

void CCAtlasNode::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    applyColorToQuads();
}

void CCAtlasNode::setOpacityModifyRGB(bool value) {
    // Quad colours are always derived again from the displayed colour, so switching this on and
    // off does not compound the scaling.
    m_bIsOpacityModifyRGB = value;
    applyColorToQuads();
}

void CCAtlasNode::draw() {
    CCTexture2D* texture = getTexture();
    if (!texture || !m_pShaderProgram) return;
    // The atlas may hold fewer quads than were asked for. Drawing only those that exist keeps the
    // count in range, and the non-null texture above implies an atlas.
    const unsigned int n = std::min(m_uQuadsToDraw, m_pTextureAtlas->getTotalQuads());
    if (n == 0) return;
    CCRenderQueue::sharedQueue()->addQuads(m_pShaderProgram, texture->getName(), m_tBlendFunc,
                                           m_pTextureAtlas->getQuads(), n);
}

NS_CC_END
