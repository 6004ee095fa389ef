// Draws its children only where its stencil node draws (or, inverted, only
// where it does not), using the stencil buffer. With an alpha threshold
// below 1 only stencil pixels whose alpha is above it count. Nested
// clipping nodes each take one stencil bit (up to 8). Main thread only.
#pragma once

#include "CCNode.h"

NS_CC_BEGIN

class CCClippingNode : public CCNode {
public:
    static CCClippingNode* create();
    static CCClippingNode* create(CCNode* stencil);
    CCClippingNode();
    ~CCClippingNode() override;
    bool init() override;
    virtual bool init(CCNode* stencil);

    CCNode* getStencil() const { return m_pStencil; }
    void setStencil(CCNode* stencil);
    GLfloat getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(GLfloat threshold) { m_fAlphaThreshold = threshold; }
    bool isInverted() const { return m_bInverted; }
    void setInverted(bool inverted) { m_bInverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit() override;

protected:
    CCNode* m_pStencil = nullptr;   // retained; not a child
    GLfloat m_fAlphaThreshold = 1.f;
    bool m_bInverted = false;
};

NS_CC_END
