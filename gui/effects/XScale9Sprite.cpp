/*
 * The sprite batch node here adds an ambient light while it draws. XScale9Sprite overrides the
 * batch-node factories so that its nine pieces go into such a batch, and it forwards ambient calls
 * to that batch through a dynamic_cast of m_scale9Image.
 */
#include "effects/XScale9Sprite.h"

#include "CCSpriteFrame.h"

using namespace cocos2d;

XSpriteBatchNode* XSpriteBatchNode::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
    XSpriteBatchNode* node = new XSpriteBatchNode();
    if (!node->initWithTexture(texture, capacity)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

XSpriteBatchNode* XSpriteBatchNode::createWithFile(const char* file, unsigned int capacity) {
    XSpriteBatchNode* node = new XSpriteBatchNode();
    if (!node->initWithFile(file, capacity)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void XSpriteBatchNode::setAmbients(float r, float g, float b) { m_ambient.set(r, g, b); }

void XSpriteBatchNode::draw() {
    // The scope applies the ambient to the program for the base draw only and ends when the
    // function returns.
    AmbientLightScope light(getShaderProgram(), m_ambient);
    CCSpriteBatchNode::draw();
}

XScale9Sprite* XScale9Sprite::create() {
    XScale9Sprite* sprite = new XScale9Sprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CCSpriteBatchNode* XScale9Sprite::createBatchNode(CCSpriteFrame* frame, int capacity) {
    CC_UNUSED_PARAM(capacity);
    // The capacity is ignored in favour of 9, one per slice. A null frame gives no batch.
    return frame ? XSpriteBatchNode::createWithTexture(frame->getTexture(), 9) : nullptr;
}

CCSpriteBatchNode* XScale9Sprite::createBatchNode(const char* file, int capacity) {
    // A capacity of 0 or less becomes 1.
    return XSpriteBatchNode::createWithFile(file, capacity > 0 ? (unsigned int)capacity : 1u);
}

void XScale9Sprite::setAmbients(float r, float g, float b) {
    // The cast is null when there is no batch or when it is not an XSpriteBatchNode, and the call
    // is then skipped.
    if (XSpriteBatchNode* batch = dynamic_cast<XSpriteBatchNode*>(m_scale9Image)) batch->setAmbients(r, g, b);
}

AmbientColor XScale9Sprite::getAmbients() {
    XSpriteBatchNode* batch = dynamic_cast<XSpriteBatchNode*>(m_scale9Image);
    return batch ? batch->getAmbients() : AmbientColor();
}
