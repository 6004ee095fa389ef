// The render node of container widgets. With clipping on, it draws its
// subtree only inside its own rectangle (GL scissor), cut further by the
// nearest clipping ancestor's rectangle; it can also paint a solid or a
// gradient background under its children.
// Ownership: create() is autoreleased (an engine node); the background
// layers are its children. Main thread only.
#pragma once

#include "CCLayer.h"

NS_CC_EXT_BEGIN

enum PanelColorType {
    PANEL_COLOR_NONE = 0,
    PANEL_COLOR_SOLID = 1,
    PANEL_COLOR_GRADIENT = 2,
};

class UIClippingLayer : public CCLayerRGBA {
public:
    UIClippingLayer();
    ~UIClippingLayer() override;
    static UIClippingLayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void visit() override;

    // Also makes every clipping layer below it look for its clipping
    // ancestor again.
    void setClippingEnable(bool enable);
    bool isClippingEnabled() const { return m_bClippingEnable; }
    // Does nothing: the clip follows the layer's own box.
    void setClipRect(const CCRect& rect);
    // World rectangle the subtree is drawn in: the layer's own box, cut by
    // every clipping ancestor's (never a negative size).
    const CCRect& getClippingRect();
    // The nearest ancestor clipping layer with clipping on, or null.
    UIClippingLayer* getClippingParent() const { return m_pClippingParent; }
    void findClippingParent();

    void setColorType(PanelColorType type);
    PanelColorType getColorType() const { return m_colorType; }
    void setBGColor(const ccColor3B& color);
    void setBGStartColor(const ccColor3B& color);
    void setBGEndColor(const ccColor3B& color);
    void setBGVector(const CCPoint& vector);
    void setBGColorOpacity(int opacity);
    const ccColor3B& getBGColor() const { return m_cColor; }
    const ccColor3B& getBGStartColor() const { return m_gStartColor; }
    const ccColor3B& getBGEndColor() const { return m_gEndColor; }
    const CCPoint& getBGVector() const { return m_AlongVector; }
    int getBGColorOpacity() const { return m_nCOpacity; }
    void setContentSize(const CCSize& size) override;
    // The current background layer, or null (for tests and effects).
    CCLayerColor* getBackgroundLayer() const;

protected:
    bool m_bClippingEnable = false;
    bool m_bOutermost = true;   // no clipping ancestor
    CCPoint m_loc;              // world position of the layer's origin
    CCRect m_clippingRect;
    CCRect m_parentClipRect;
    UIClippingLayer* m_pClippingParent = nullptr;
    PanelColorType m_colorType = PANEL_COLOR_NONE;
    CCLayerColor* m_pColorRender = nullptr;      // child while solid
    CCLayerGradient* m_pGradientRender = nullptr;   // child while gradient
    ccColor3B m_cColor = ccWHITE;
    ccColor3B m_gStartColor = ccWHITE;
    ccColor3B m_gEndColor = ccWHITE;
    CCPoint m_AlongVector = CCPoint(0.f, -1.f);
    int m_nCOpacity = 255;
};

NS_CC_EXT_END
