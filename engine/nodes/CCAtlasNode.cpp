#include "CCAtlasNode.h"

#include "CCLog.h"
#include "CCRenderQueue.h"
#include "CCShaderCache.h"
#include "CCTexture2D.h"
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

CCAtlasNode::~CCAtlasNode() { CC_SAFE_RELEASE(m_pTexture); }

bool CCAtlasNode::initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                   unsigned int itemsToRender) {
    CCTexture2D* texture = tile ? CCTextureCache::sharedTextureCache()->addImage(tile) : nullptr;
    if (!texture) return false;
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender) {
    if (!texture || tileWidth == 0 || tileHeight == 0) {
        CCLog("CCAtlasNode: no texture or an empty tile size");
        return false;
    }
    if (!CCNodeRGBA::init()) return false;
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    setTexture(texture);
    m_uItemsPerRow = (unsigned int)(texture->getPixelsWide() / tileWidth);
    m_uItemsPerColumn = (unsigned int)(texture->getPixelsHigh() / tileHeight);
    m_quads.reserve(itemsToRender);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

void CCAtlasNode::setTexture(CCTexture2D* texture) {
    if (texture == m_pTexture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    updateBlendFunc();
}

void CCAtlasNode::updateBlendFunc() {
    if (m_pTexture && !m_pTexture->hasPremultipliedAlpha()) {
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
        c.r = (GLubyte)(c.r * _displayedOpacity / 255);
        c.g = (GLubyte)(c.g * _displayedOpacity / 255);
        c.b = (GLubyte)(c.b * _displayedOpacity / 255);
    }
    for (ccV3F_C4B_T2F_Quad& q : m_quads) q.tl.colors = q.tr.colors = q.bl.colors = q.br.colors = c;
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
    m_bIsOpacityModifyRGB = value;
    applyColorToQuads();
}

void CCAtlasNode::draw() {
    if (m_quads.empty() || !m_pTexture || !m_pShaderProgram) return;
    CCRenderQueue::sharedQueue()->addQuads(m_pShaderProgram, m_pTexture->getName(), m_tBlendFunc, m_quads.data(),
                                           (unsigned int)m_quads.size());
}

NS_CC_END
