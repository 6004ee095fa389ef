/*
 * Draws many sprites that share one texture with a single queued call. Added sprites become
 * children and get the batch pointer, which turns off their own drawing and blend updates. visit()
 * never visits the children; instead each draw() rebuilds m_quads by walking the sprite tree depth
 * first, moving each quad into the batch's space, and queuing them all with the batch's texture,
 * program and blend function.
 */
#include "CCSpriteBatchNode.h"

#include "CCLog.h"
#include "CCMatrixStack.h"
#include "CCRenderQueue.h"
#include "CCShaderCache.h"
#include "CCSprite.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
    CCSpriteBatchNode* b = new CCSpriteBatchNode();
    if (b->initWithTexture(texture, capacity)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* fileImage, unsigned int capacity) {
    CCSpriteBatchNode* b = new CCSpriteBatchNode();
    if (b->initWithFile(fileImage, capacity)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

CCSpriteBatchNode::CCSpriteBatchNode() = default;

CCSpriteBatchNode::~CCSpriteBatchNode() { CC_SAFE_RELEASE(m_pobTexture); }

// A batch with a null texture still builds quads but queues nothing.
bool CCSpriteBatchNode::init() { return initWithTexture(nullptr, 0); }

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    if (!CCNode::init()) return false;
    m_blendFunc.src = CC_BLEND_SRC;
    m_blendFunc.dst = CC_BLEND_DST;
    CC_SAFE_RELEASE_NULL(m_pobTexture);
    setTexture(texture);
    m_quads.reserve(capacity);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

bool CCSpriteBatchNode::initWithFile(const char* fileImage, unsigned int capacity) {
    CCTexture2D* texture = fileImage ? CCTextureCache::sharedTextureCache()->addImage(fileImage) : nullptr;
    if (!texture) return false;
    return initWithTexture(texture, capacity);
}

void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
    if (texture == m_pobTexture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
    updateBlendFunc();
}

void CCSpriteBatchNode::updateBlendFunc() {
    // Only a texture that is not premultiplied gets (SRC_ALPHA, ONE_MINUS_SRC_ALPHA); with no
    // texture the default pair stays.
    if (m_pobTexture && !m_pobTexture->hasPremultipliedAlpha()) {
        m_blendFunc.src = GL_SRC_ALPHA;
        m_blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    } else {
        m_blendFunc.src = CC_BLEND_SRC;
        m_blendFunc.dst = CC_BLEND_DST;
    }
}

void CCSpriteBatchNode::addChild(CCNode* child) {
    if (child) addChild(child, child->getZOrder(), child->getTag());
}

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag) {
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    if (!sprite) {
        CCLog("CCSpriteBatchNode: only sprites can be added");
        return;
    }
    if (sprite->getTexture() && m_pobTexture && sprite->getTexture()->getName() != m_pobTexture->getName())
        CCLog("CCSpriteBatchNode: sprite has another texture; it is drawn with the batch's");
    // The sprite is parented first and then given the batch pointer, which also spreads to its
    // sprite children.
    CCNode::addChild(child, zOrder, tag);
    sprite->setBatchNode(this);
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    if (sprite && sprite->getParent() == this) {
        // The retain keeps the sprite alive through removal, which may drop the last reference, so
        // setBatchNode(nullptr) can still run and restore the sprite's own blend function.
        sprite->retain();
        CCNode::removeChild(child, cleanup);
        sprite->setBatchNode(nullptr);
        sprite->release();
        return;
    }
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeChildAtIndex(unsigned int index, bool doCleanup) {
    if (!m_pChildren || index >= m_pChildren->count()) return;
    removeChild(static_cast<CCNode*>(m_pChildren->objectAtIndex(index)), doCleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Batch pointers are cleared while the children are still listed; the removal follows.
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        CCSprite* s = dynamic_cast<CCSprite*>(child);
        if (s) s->setBatchNode(nullptr);
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

void CCSpriteBatchNode::visit() {
    if (!m_bVisible) return;
    kmGLPushMatrix();
    transform();
    draw();
    kmGLPopMatrix();
}

void CCSpriteBatchNode::appendSprite(CCSprite* sprite, const CCAffineTransform& parentTransform) {
    // t maps the sprite's space into the batch's: the sprite's node-to-parent transform followed
    // by the accumulated parent transform.
    CCAffineTransform t = CCAffineTransformConcat(sprite->nodeToParentTransform(), parentTransform);
    CCArray* children = sprite->getChildren();
    unsigned int i = 0;
    if (children) {
        sprite->sortAllChildren();
        // Children with z < 0 go below their parent, the rest above.
        for (; i < children->count(); ++i) {
            CCSprite* c = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
            // The loop stops at the first child with z of 0 or more, or at a non-sprite, and the
            // second loop resumes from that index; z orders -2, -1, 0, 3 append -2, -1, the
            // sprite, 0, 3.
            if (!c || c->getZOrder() >= 0) break;
            if (c->isVisible()) appendSprite(c, t);
        }
    }
    if (sprite->getTexture()) {
        // The quad is copied and only x and y are transformed; a sprite with no texture adds no
        // quad, but its children still do.
        ccV3F_C4B_T2F_Quad q = sprite->getQuad();
        for (ccV3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
            CCPoint p = CCPointApplyAffineTransform(CCPoint(v->vertices.x, v->vertices.y), t);
            v->vertices.x = p.x;
            v->vertices.y = p.y;
        }
        m_quads.push_back(q);
    }
    if (children) {
        for (; i < children->count(); ++i) {
            CCSprite* c = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
            if (c && c->isVisible()) appendSprite(c, t);
        }
    }
}

void CCSpriteBatchNode::draw() {
    m_quads.clear();
    sortAllChildren();
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        // The static_cast relies on addChild admitting only sprites.
        CCSprite* s = static_cast<CCSprite*>(child);
        if (s->isVisible()) appendSprite(s, CCAffineTransformIdentity);
    }
    // The count is recorded before the early return, so it includes quads built even when nothing
    // is queued.
    m_uLastQuadCount = (unsigned int)m_quads.size();
    if (m_quads.empty() || !m_pobTexture || !m_pShaderProgram) return;
    CCRenderQueue::sharedQueue()->addQuads(m_pShaderProgram, m_pobTexture->getName(), m_blendFunc, m_quads.data(),
                                           (unsigned int)m_quads.size());
}

NS_CC_END
