// Shows part of a sprite by a percentage: radial (a clockwise sweep from
// twelve o'clock around the midpoint), bar (growing from the midpoint at
// the bar change rate) or quartar bar (the four corners outside that bar:
// a cross-shaped gap that widens from the midpoint as the percentage falls,
// for wipes that open a picture from its centre).
// Drawing flushes the sprite queue and issues its own triangles.
// Main thread only.
#pragma once

#include <vector>

#include "CCSprite.h"

NS_CC_BEGIN

typedef enum {
    kCCProgressTimerTypeRadial = 0,
    kCCProgressTimerTypeBar = 1,
    kCCProgressTimerTypeQuartarBar = 2,
} CCProgressTimerType;

class CCProgressTimer : public CCNodeRGBA {
public:
    // Null for a null sprite.
    static CCProgressTimer* create(CCSprite* sp);
    CCProgressTimer();
    ~CCProgressTimer() override;
    bool initWithSprite(CCSprite* sp);

    CCProgressTimerType getType() { return m_eType; }
    void setType(CCProgressTimerType type);
    // 0..100; values outside are clamped, NaN counts as 0.
    float getPercentage() { return m_fPercentage; }
    void setPercentage(float percentage);
    CCSprite* getSprite() { return m_pSprite; }
    void setSprite(CCSprite* sprite);
    bool isReverseDirection() { return m_bReverseDirection; }
    void setReverseDirection(bool reverse);
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
    // In the sprite's unit square; clamped to 0..1.
    CCPoint getMidpoint() { return m_tMidpoint; }
    void setMidpoint(CCPoint point);
    // How much each axis grows with the percentage (bar type): (1, 0) grows
    // only horizontally, (0, 1) only vertically.
    CCPoint getBarChangeRate() { return m_tBarChangeRate; }
    void setBarChangeRate(CCPoint rate);

    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() override;
    void setAnchorPoint(const CCPoint& anchorPoint) override;

    void draw() override;
    // Vertex count of the current shape (tests).
    int getVertexDataCount() const { return (int)m_vertexData.size(); }
    // The current shape's triangles (tests).
    const std::vector<ccV2F_C4B_T2F>& getVertexData() const { return m_vertexData; }

protected:
    // Rebuilds the vertex data from the type and percentage.
    virtual void updateProgress();
    void updateRadial();
    void updateBar();
    void updateQuartarBar();
    // Half the bar's size in the unit square at the current percentage.
    CCPoint barHalfExtent();
    // The corners of a bar of that half size around the midpoint, moved
    // back inside the unit square.
    void barBounds(CCPoint half, CCPoint* mn, CCPoint* mx);
    // Two triangles over the unit-square rectangle a..b; none when empty.
    void addRect(CCPoint a, CCPoint b);
    void updateColor();
    ccTex2F textureCoordFromAlphaPoint(CCPoint alpha);
    ccVertex2F vertexFromAlphaPoint(CCPoint alpha);
    CCPoint boundaryTexCoord(char index);

    CCProgressTimerType m_eType = kCCProgressTimerTypeRadial;
    float m_fPercentage = 0.f;
    CCSprite* m_pSprite = nullptr;
    std::vector<ccV2F_C4B_T2F> m_vertexData;
    // Bar in reverse draws two strips; the second starts here.
    int m_nSecondStripStart = -1;
    bool m_bReverseDirection = false;
    CCPoint m_tMidpoint;
    CCPoint m_tBarChangeRate;
};

NS_CC_END
