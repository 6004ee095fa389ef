// Draws all its sprite descendants (one texture) in one call: each frame it
// collects their quads, in drawing order, transformed into its own space,
// and queues them with its program and blend function. Its children must
// be sprites of its texture. Main thread only.
#pragma once

#include <vector>

#include "CCNode.h"
#include "CCProtocols.h"

NS_CC_BEGIN

class CCSprite;
class CCTexture2D;

#define kDefaultSpriteBatchCapacity 29

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    static CCSpriteBatchNode* createWithTexture(CCTexture2D* texture, unsigned int capacity);
    static CCSpriteBatchNode* createWithTexture(CCTexture2D* texture) {
        return createWithTexture(texture, kDefaultSpriteBatchCapacity);
    }
    // Null when the image cannot be loaded.
    static CCSpriteBatchNode* create(const char* fileImage, unsigned int capacity);
    static CCSpriteBatchNode* create(const char* fileImage) { return create(fileImage, kDefaultSpriteBatchCapacity); }

    CCSpriteBatchNode();
    ~CCSpriteBatchNode() override;
    bool init() override;
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);
    bool initWithFile(const char* fileImage, unsigned int capacity);

    CCTexture2D* getTexture() override { return m_pobTexture; }
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_blendFunc; }

    // Only sprites are accepted (others are refused with a log line).
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChildAtIndex(unsigned int index, bool doCleanup);

    void visit() override;
    void draw() override;
    // Quads drawn by the last draw() (tests, statistics).
    unsigned int getLastQuadCount() const { return m_uLastQuadCount; }

protected:
    void appendSprite(CCSprite* sprite, const CCAffineTransform& parentTransform);
    void updateBlendFunc();

    CCTexture2D* m_pobTexture = nullptr;
    ccBlendFunc m_blendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
    std::vector<ccV3F_C4B_T2F_Quad> m_quads;
    unsigned int m_uLastQuadCount = 0;
};

NS_CC_END
