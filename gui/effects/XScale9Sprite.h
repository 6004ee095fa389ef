// The nine-slice sprite with an ambient light: its nine pieces draw through
// one XSpriteBatchNode, which lights the whole batch (AmbientLight.h). The
// light lives in the batch node, so a nine-slice sprite that loads another
// picture (a new batch node) starts unlit.
//
// Ownership: the factories return autoreleased nodes. Main thread only.
#pragma once

#include "CCScale9Sprite.h"
#include "CCSpriteBatchNode.h"
#include "effects/AmbientLight.h"

class XSpriteBatchNode : public cocos2d::CCSpriteBatchNode {
public:
    static XSpriteBatchNode* createWithTexture(cocos2d::CCTexture2D* texture, unsigned int capacity);
    // Null when the image cannot be loaded.
    static XSpriteBatchNode* createWithFile(const char* file, unsigned int capacity);

    void setAmbients(float r, float g, float b);
    const AmbientColor& getAmbients() const { return m_ambient; }
    void draw() override;

private:
    AmbientColor m_ambient;
};

class XScale9Sprite : public cocos2d::extension::CCScale9Sprite {
public:
    // Initialised, without a picture.
    static XScale9Sprite* create();

    cocos2d::CCSpriteBatchNode* createBatchNode(cocos2d::CCSpriteFrame* frame, int capacity) override;
    cocos2d::CCSpriteBatchNode* createBatchNode(const char* file, int capacity) override;

    // Stored in the batch node; nothing while there is none.
    void setAmbients(float r, float g, float b);
    // (0, 0, 0) while there is no batch node.
    AmbientColor getAmbients();
};
