/*
 * Builds textured quads and keeps their vertices, texture coordinates and colours current. Each
 * factory allocates a sprite and runs one init, autoreleasing it on success and deleting it on
 * failure; every init path ends in the three-argument initWithTexture. setTextureRect recomputes
 * the vertices from the content size, rect and offset, and the texture coordinates from the rect,
 * flips and rotation, so flips and frame changes all go through it. Colour and opacity changes
 * rewrite the four vertex colours, and draw() queues the quad unless a batch node owns the sprite.
 */
#include "CCSprite.h"

#include <cstring>

#include "CCAnimation.h"
#include "CCAnimationCache.h"
#include "CCLog.h"
#include "CCRenderQueue.h"
#include "CCShaderCache.h"
#include "CCSpriteBatchNode.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

CCSprite* CCSprite::create() {
    CCSprite* s = new CCSprite();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

CCSprite* CCSprite::create(const char* fileName) {
    CCSprite* s = new CCSprite();
    if (s->initWithFile(fileName)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

CCSprite* CCSprite::create(const char* fileName, const CCRect& rect) {
    CCSprite* s = new CCSprite();
    if (s->initWithFile(fileName, rect)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture) {
    CCSprite* s = new CCSprite();
    if (s->initWithTexture(texture)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
    CCSprite* s = new CCSprite();
    if (s->initWithTexture(texture, rect)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame) {
    CCSprite* s = new CCSprite();
    // A null frame fails here without calling init, so the sprite is deleted and null is returned.
    if (frame && s->initWithSpriteFrame(frame)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* frameName) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame);
}

CCSprite::CCSprite() { memset(&m_sQuad, 0, sizeof(m_sQuad)); }

CCSprite::~CCSprite() { CC_SAFE_RELEASE(m_pobTexture); }

// The three-argument init accepts a null texture with an empty rect, giving a sprite with no
// texture that draw() skips.
bool CCSprite::init() { return initWithTexture(nullptr, CCRectZero); }

bool CCSprite::initWithTexture(CCTexture2D* texture) {
    if (!texture) {
        CCLog("CCSprite: no texture");
        return false;
    }
    CCRect rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return initWithTexture(texture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated) {
    if (!CCNodeRGBA::init()) return false;
    // The batch pointer is cleared before setTexture, because updateBlendFunc does nothing while
    // it is set.
    m_pobBatchNode = nullptr;
    m_bRecursiveDirty = false;
    m_bDirty = false;
    m_bOpacityModifyRGB = true;
    m_sBlendFunc.src = CC_BLEND_SRC;
    m_sBlendFunc.dst = CC_BLEND_DST;
    m_bFlipX = m_bFlipY = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_obOffsetPosition = CCPointZero;
    m_obUnflippedOffsetPositionFromCenter = CCPointZero;
    m_bHasChildren = false;
    memset(&m_sQuad, 0, sizeof(m_sQuad));
    ccColor4B white = {255, 255, 255, 255};
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = white;
    // A new picture starts with the default look.
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    // Releasing the old texture first means setTexture never takes its same-texture early return,
    // so updateBlendFunc always runs. A null texture leaves the straight-alpha blend and turns
    // opacityModifyRGB off.
    CC_SAFE_RELEASE_NULL(m_pobTexture);
    setTexture(texture);
    // rect.size serves as both the vertex size and the untrimmed size, so the offset position
    // starts at (0, 0).
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool CCSprite::initWithFile(const char* fileName) {
    if (!fileName || !*fileName) {
        CCLog("CCSprite: empty file name");
        return false;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool CCSprite::initWithFile(const char* fileName, const CCRect& rect) {
    if (!fileName || !*fileName) {
        CCLog("CCSprite: empty file name");
        return false;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName);
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
    if (!frame) {
        CCLog("CCSprite: no sprite frame");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect())) return false;
    setDisplayFrame(frame);
    return true;
}

bool CCSprite::initWithSpriteFrameName(const char* frameName) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (!frame) return false;
    return initWithSpriteFrame(frame);
}

void CCSprite::setTexture(CCTexture2D* texture) {
    // For the same texture nothing happens, not even a blend update. Otherwise the new texture is
    // retained before the old one is released.
    if (texture == m_pobTexture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
    updateBlendFunc();
}

void CCSprite::updateBlendFunc() {
    // Inside a batch node the batch's blend function applies.
    if (m_pobBatchNode) return;
    if (!m_pobTexture || !m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc.src = GL_SRC_ALPHA;
        m_sBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
        setOpacityModifyRGB(false);
    } else {
        m_sBlendFunc.src = CC_BLEND_SRC;
        m_sBlendFunc.dst = CC_BLEND_DST;
        setOpacityModifyRGB(true);
    }
}

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    // Order matters: the content size and m_obRect must be set before updateQuadVertices reads
    // them, and m_bRectRotated before setTextureCoords uses it.
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);
    updateQuadVertices();
}

void CCSprite::updateQuadVertices() {
    CCPoint relative = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) relative.x = -relative.x;
    if (m_bFlipY) relative.y = -relative.y;
    const CCSize& size = getContentSize();
    // The trimmed rect is centred in the untrimmed size and then shifted by the frame offset,
    // which is mirrored per flip. For size 100×80, rect 60×40 and offset (5, -3), the position is
    // (25, 17) and the vertices span x 25..85, y 17..57; with flipX the position becomes (15, 17).
    m_obOffsetPosition.x = relative.x + (size.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relative.y + (size.height - m_obRect.size.height) / 2;
    float x1 = m_obOffsetPosition.x, y1 = m_obOffsetPosition.y;
    float x2 = x1 + m_obRect.size.width, y2 = y1 + m_obRect.size.height;
    m_sQuad.bl.vertices = vertex3(x1, y1, 0);
    m_sQuad.br.vertices = vertex3(x2, y1, 0);
    m_sQuad.tl.vertices = vertex3(x1, y2, 0);
    m_sQuad.tr.vertices = vertex3(x2, y2, 0);
    m_bDirty = true;
}

void CCSprite::setVertexRect(const CCRect& rect) { m_obRect = rect; }

void CCSprite::setTextureCoords(const CCRect& rect) {
    if (!m_pobTexture) return;
    float w = (float)m_pobTexture->getPixelsWide();
    float h = (float)m_pobTexture->getPixelsHigh();
    // Coordinates are normalised by the texture's pixel size; origin.x 64 and width 32 on a
    // 256-pixel-wide texture give left 0.25 and right 0.375. A texture with zero size keeps the
    // old coordinates.
    if (w <= 0 || h <= 0) return;
    float left, right, top, bottom;
    if (m_bRectRotated) {
        // Stored 90 degrees clockwise: the sprite's left edge runs along
        // the region's top edge.
        left = rect.origin.x / w;
        // A rotated region lies with width and height swapped in the texture, so the sprite's
        // width runs along y, and each flip swaps the other axis's pair.
        right = (rect.origin.x + rect.size.height) / w;
        top = rect.origin.y / h;
        bottom = (rect.origin.y + rect.size.width) / h;
        if (m_bFlipX) CC_SWAP(top, bottom, float);
        if (m_bFlipY) CC_SWAP(left, right, float);
        m_sQuad.bl.texCoords = tex2(left, top);
        m_sQuad.br.texCoords = tex2(left, bottom);
        m_sQuad.tl.texCoords = tex2(right, top);
        m_sQuad.tr.texCoords = tex2(right, bottom);
    } else {
        left = rect.origin.x / w;
        right = (rect.origin.x + rect.size.width) / w;
        top = rect.origin.y / h;
        bottom = (rect.origin.y + rect.size.height) / h;
        if (m_bFlipX) CC_SWAP(left, right, float);
        if (m_bFlipY) CC_SWAP(top, bottom, float);
        // rect.origin.y is the region's top edge, so the bottom vertices take the larger v.
        m_sQuad.bl.texCoords = tex2(left, bottom);
        m_sQuad.br.texCoords = tex2(right, bottom);
        m_sQuad.tl.texCoords = tex2(left, top);
        m_sQuad.tr.texCoords = tex2(right, top);
    }
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
    if (!frame) {
        CCLog("CCSprite: setDisplayFrame with no frame ignored");
        return;
    }
    // The offset is stored before setTextureRect, which reads it to place the vertices; a frame
    // from another texture also switches the blend function.
    m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
    CCTexture2D* texture = frame->getTexture();
    if (texture != m_pobTexture) setTexture(texture);
    m_bRectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), m_bRectRotated, frame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) {
    if (!frame) return false;
    // Rotation and original size are not compared.
    return frame->getRect().equals(m_obRect) && frame->getTexture() == m_pobTexture &&
           frame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

CCSpriteFrame* CCSprite::displayFrame() {
    return CCSpriteFrame::createWithTexture(m_pobTexture, m_obRect, m_bRectRotated,
                                            m_obUnflippedOffsetPositionFromCenter, getContentSize());
}

void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex) {
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(animationName);
    if (!animation) return;
    CCArray* frames = animation->getFrames();
    // An unknown animation returns silently; a negative or past-the-end index is logged and
    // ignored.
    if (frameIndex < 0 || !frames || (unsigned)frameIndex >= frames->count()) {
        CCLog("CCSprite: animation %s has no frame %d", animationName ? animationName : "", frameIndex);
        return;
    }
    CCAnimationFrame* f = static_cast<CCAnimationFrame*>(frames->objectAtIndex((unsigned)frameIndex));
    setDisplayFrame(f->getSpriteFrame());
}

void CCSprite::setFlipX(bool flipX) {
    if (m_bFlipX == flipX) return;
    m_bFlipX = flipX;
    // Reapplying the current rect recomputes both the texture coordinates and the mirrored offset
    // position.
    setTextureRect(m_obRect, m_bRectRotated, getContentSize());
}

void CCSprite::setFlipY(bool flipY) {
    if (m_bFlipY == flipY) return;
    m_bFlipY = flipY;
    setTextureRect(m_obRect, m_bRectRotated, getContentSize());
}

void CCSprite::updateColor() {
    ccColor4B c = {_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
    if (m_bOpacityModifyRGB) {
        // Integer division is used: colour 200 at opacity 128 gives 200*128/255 = 100, and alpha
        // stays 128.
        c.r = (GLubyte)(c.r * _displayedOpacity / 255);
        c.g = (GLubyte)(c.g * _displayedOpacity / 255);
        c.b = (GLubyte)(c.b * _displayedOpacity / 255);
    }
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = c;
}

void CCSprite::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCSprite::setOpacity(GLubyte opacity) {
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCSprite::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify) {
    if (m_bOpacityModifyRGB == modify) return;
    m_bOpacityModifyRGB = modify;
    updateColor();
}

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode) {
    m_pobBatchNode = batchNode;
    // Children of a batched sprite are batched too.
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        CCSprite* s = dynamic_cast<CCSprite*>(child);
        if (s) s->setBatchNode(batchNode);
    }
    // updateBlendFunc is skipped while batched, so leaving a batch restores the sprite's own blend
    // function from its texture.
    if (!batchNode) updateBlendFunc();
}

// A null child maps to z 0 and tag -1, and the three-argument form then drops it.
void CCSprite::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : -1); }

void CCSprite::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : -1); }

void CCSprite::addChild(CCNode* child, int zOrder, int tag) {
    if (!child) return;
    // Children of a batched sprite are handed the batch before they are added, so their own draw()
    // already does nothing.
    if (m_pobBatchNode) {
        CCSprite* s = dynamic_cast<CCSprite*>(child);
        if (!s) {
            CCLog("CCSprite: only sprites can be children of a batched sprite");
            return;
        }
        s->setBatchNode(m_pobBatchNode);
    }
    CCNodeRGBA::addChild(child, zOrder, tag);
    m_bHasChildren = true;
}

void CCSprite::draw() {
    if (m_pobBatchNode || !m_pobTexture || !m_pShaderProgram) return;
    CCRenderQueue::sharedQueue()->addQuads(m_pShaderProgram, m_pobTexture->getName(), m_sBlendFunc, &m_sQuad, 1);
}

NS_CC_END
