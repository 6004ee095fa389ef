// Container widgets: a widget whose render node is a clipping layer that
// can clip its children and paint a background, with a size and a simple
// layout of its children. The root widget of every UI layer is one.
// Ownership and threads as for every widget (UIWidget.h).
#pragma once

#include "widgets/UIClippingLayer.h"
#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

enum LayoutType {
    UI_LAYOUT_ABSOLUTE = 0,
    UI_LAYOUT_LINEAR_VERTICAL = 1,
    UI_LAYOUT_LINEAR_HORIZONTAL = 2,
    UI_LAYOUT_RELATIVE = 3,
    UI_LAYOUT_GRID = 4,
    UI_LAYOUT_BORDER = 5,
    UI_LAYOUT_TABLE = 6,
};

// Linear layout gravities the layout reads from a child's layout unit.
enum {
    UI_GRAVITY_RIGHT = 3,
    UI_GRAVITY_BOTTOM = 4,
    UI_GRAVITY_CENTER_VERTICAL = 5,
    UI_GRAVITY_CENTER_HORIZONTAL = 6,
};

class UIContainerWidget : public UIWidget {
public:
    UIContainerWidget();
    ~UIContainerWidget() override;
    static UIContainerWidget* create();

    // Also marks the child's subtree as depending on the bodies of its
    // clipping ancestors.
    bool addChild(UIWidget* child) override;
    bool isClippingEnable() override { return m_bClipAble; }
    bool init() override;
    void initNodes() override;
    // Against the render node's content size, edges inside.
    bool hitTest(CCNode* node, const CCPoint& pt) override;

    virtual void setLayoutType(LayoutType type);
    virtual LayoutType getLayoutType() { return m_eLayoutType; }
    virtual void doLayout();
    virtual void setClippingEnable(bool able);
    virtual void setClipRect(const CCRect& rect);
    virtual void setSize(const CCSize& size);
    virtual float getWidth() { return m_fWidth; }
    virtual float getHeight() { return m_fHeight; }

    // What a wrap size should measure is not settled: always zero.
    CCSize getWrapSize() const { return CCSizeZero; }
    UIClippingLayer* getClippingLayer() { return static_cast<UIClippingLayer*>(m_pRender); }

protected:
    void layoutLinearVertical();
    void layoutLinearHorizontal();
    void layoutRelative();
    // Puts a child's lower-left corner at (left, bottom) of this container.
    static void placeChild(UIWidget* child, float left, float bottom);

    float m_fWidth = 0.f;
    float m_fHeight = 0.f;
    bool m_bClipAble = false;
    LayoutType m_eLayoutType = UI_LAYOUT_ABSOLUTE;
};

// The root of a UI layer's tree.
class UIRootWidget : public UIContainerWidget {
public:
    UIRootWidget();
    static UIRootWidget* create();
    bool init() override;
};

NS_CC_EXT_END
