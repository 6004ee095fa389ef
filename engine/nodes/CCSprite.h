// A textured quad: a rectangle of a texture (possibly a rotated, trimmed
// sprite-sheet frame) with colour, opacity, flips and a blend function.
// Premultiplied textures blend with (ONE, ONE_MINUS_SRC_ALPHA) and have
// their vertex colour premultiplied by opacity; straight-alpha textures use
// (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
// Drawing appends the quad to the render queue, which draws runs of quads
// with equal texture, program and blend in one call. A sprite inside a
// CCSpriteBatchNode is drawn by the batch node instead.
// Main thread only.
#pragma once

#include <string>

#include "CCNode.h"
#include "CCProtocols.h"

NS_CC_BEGIN

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;

class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
public:
    static CCSprite* create();
    // Null (one log line) when the file cannot be loaded.
    static CCSprite* create(const char* fileName);
    static CCSprite* create(const char* fileName, const CCRect& rect);
    static CCSprite* createWithTexture(CCTexture2D* texture);
    static CCSprite* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);
    // Null when the frame cache has no such frame.
    static CCSprite* createWithSpriteFrameName(const char* frameName);

    CCSprite();
    ~CCSprite() override;

    bool init() override;
    virtual bool initWithTexture(CCTexture2D* texture);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* frameName);
    virtual bool initWithFile(const char* fileName);
    virtual bool initWithFile(const char* fileName, const CCRect& rect);

    // --- texture and frame ------------------------------------------------------
    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() override { return m_pobTexture; }
    // rect in texture pixels; the content size becomes the rect's size.
    virtual void setTextureRect(const CCRect& rect);
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    virtual void setVertexRect(const CCRect& rect);
    const CCRect& getTextureRect() { return m_obRect; }
    bool isTextureRectRotated() { return m_bRectRotated; }
    // A null frame is ignored (one log line).
    virtual void setDisplayFrame(CCSpriteFrame* frame);
    virtual bool isFrameDisplayed(CCSpriteFrame* frame);
    // A new autoreleased frame describing what the sprite shows.
    virtual CCSpriteFrame* displayFrame();
    // Frame index of a cached animation (see CCAnimationCache).
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);
    const CCPoint& getOffsetPosition() { return m_obOffsetPosition; }

    // --- looks --------------------------------------------------------------------
    void setFlipX(bool flipX);
    bool isFlipX() { return m_bFlipX; }
    void setFlipY(bool flipY);
    bool isFlipY() { return m_bFlipY; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

    // --- batch node ------------------------------------------------------------
    CCSpriteBatchNode* getBatchNode() { return m_pobBatchNode; }
    // Set by the batch node when the sprite joins or leaves it.
    virtual void setBatchNode(CCSpriteBatchNode* batchNode);
    // Kept for callers of the usual API; batch quads are rebuilt every frame.
    virtual void updateTransform() {}
    void setDirty(bool dirty) { m_bDirty = dirty; }
    bool isDirty() { return m_bDirty; }
    // The quad in the sprite's own space.
    const ccV3F_C4B_T2F_Quad& getQuad() { return m_sQuad; }

    // --- node -----------------------------------------------------------------------
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void draw() override;

protected:
    void updateColor();
    virtual void setTextureCoords(const CCRect& rect);
    virtual void updateBlendFunc();
    void updateQuadVertices();

    CCSpriteBatchNode* m_pobBatchNode = nullptr;   // weak: the batch node holds the sprite
    bool m_bDirty = false;
    bool m_bRecursiveDirty = false;
    bool m_bHasChildren = false;
    bool m_bShouldBeHidden = false;
    ccBlendFunc m_sBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
    CCTexture2D* m_pobTexture = nullptr;
    CCRect m_obRect;
    bool m_bRectRotated = false;
    CCPoint m_obOffsetPosition;
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    ccV3F_C4B_T2F_Quad m_sQuad;
    bool m_bOpacityModifyRGB = true;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
};

NS_CC_END
