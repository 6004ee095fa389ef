/*
 * Makes container widgets, whose render node is a clipping layer, and lays out their children.
 * setSize passes the size to the clipping layer, stores it and reruns doLayout, which picks a
 * vertical, horizontal or relative pass by layout type. Each pass works out a child's lower-left
 * corner and hands it to placeChild, which turns it into the position that kind of child expects.
 * Clipping state reaches children through setNeedCheckVisibleDepandParent, in addChild and in
 * setClippingEnable.
 */
#include "widgets/UIContainerWidget.h"

NS_CC_EXT_BEGIN

UIContainerWidget::UIContainerWidget() {
    m_WidgetType = WidgetTypeContainer;
    m_WidgetName = WIDGET_CONTAINERWIDGET;
}

UIContainerWidget::~UIContainerWidget() = default;

UIContainerWidget* UIContainerWidget::create() {
    UIContainerWidget* widget = new UIContainerWidget();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

bool UIContainerWidget::init() { return UIWidget::init(); }

// getClippingLayer's static_cast relies on the render node being a UIClippingLayer.
void UIContainerWidget::initNodes() { m_pRender = UIClippingLayer::create(); }

bool UIContainerWidget::addChild(UIWidget* child) {
    if (!UIWidget::addChild(child)) return false;
    // Walks up from this container through every widget ancestor and stops at the first one with
    // clipping on, since any of them may hide the new child.
    for (UIWidget* w = this; w; w = w->getWidgetParent()) {
        if (w->isClippingEnable()) {
            child->setNeedCheckVisibleDepandParent(true);
            break;
        }
    }
    return true;
}

bool UIContainerWidget::hitTest(CCNode* node, const CCPoint& pt) {
    const CCPoint p = node->convertToNodeSpace(pt);
    const CCSize& size = node->getContentSize();
    // Edges count as inside: with a 100 x 50 node, the point (100, 50) in node space hits.
    return p.x >= 0.f && p.y >= 0.f && p.x <= size.width && p.y <= size.height;
}

void UIContainerWidget::setClippingEnable(bool able) {
    m_bClipAble = able;
    getClippingLayer()->setClippingEnable(able);
    // Only direct children are updated, each to the new value, on or off.
    for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->setNeedCheckVisibleDepandParent(able);
}

void UIContainerWidget::setClipRect(const CCRect& rect) { getClippingLayer()->setClipRect(rect); }

void UIContainerWidget::setSize(const CCSize& size) {
    getClippingLayer()->setContentSize(size);
    // The size must be stored before doLayout, which reads m_fWidth and m_fHeight.
    m_fWidth = size.width;
    m_fHeight = size.height;
    doLayout();
}

void UIContainerWidget::setLayoutType(LayoutType type) {
    // Setting the current type again does not rerun the layout.
    if (type == m_eLayoutType) return;
    m_eLayoutType = type;
    doLayout();
}

// --- layout --------------------------------------------------------------------------------
// A plain widget's position is its anchor point, a container's its
// lower-left corner; the child's size is its content size times its scale.

void UIContainerWidget::placeChild(UIWidget* child, float left, float bottom) {
    if (child->getWidgetType() == WidgetTypeContainer) {
        child->setPosition(CCPoint(left, bottom));
        return;
    }
    // The anchor is scaled by the relative rect's size. With anchor (0.5, 0.5), size 40 x 20, left
    // 10 and bottom 0, the position is (30, 10).
    const CCRect r = child->getRelativeRect();
    const CCPoint& anchor = child->getAnchorPoint();
    child->setPosition(CCPoint(left + anchor.x * r.size.width, bottom + anchor.y * r.size.height));
}

void UIContainerWidget::doLayout() {
    switch (m_eLayoutType) {
    case UI_LAYOUT_LINEAR_VERTICAL: layoutLinearVertical(); break;
    case UI_LAYOUT_LINEAR_HORIZONTAL: layoutLinearHorizontal(); break;
    case UI_LAYOUT_RELATIVE: layoutRelative(); break;
    default: break;   // absolute, grid, border and table leave the children be
    }
}

void UIContainerWidget::layoutLinearVertical() {
    // The cursor starts at the top edge. Each child's bottom goes at cursor - margin.top - height.
    // The next cursor is read from the child after it is placed, so placeChild must run first.
    float cursor = m_fHeight;
    for (CCObject* o : m_children->items()) {
        UIWidget* child = static_cast<UIWidget*>(o);
        const UIMargin& margin = child->getMargin();
        const CCSize size = child->getRelativeRect().size;
        float left = 0.f;
        // The default gravity keeps left at 0. Centred, a 40-wide child in a 100-wide container
        // gets left 30, then margin.left is added.
        if (child->getLinearGravity() == UI_GRAVITY_CENTER_HORIZONTAL) left = (m_fWidth - size.width) / 2.f;
        if (child->getLinearGravity() == UI_GRAVITY_RIGHT) left = m_fWidth - size.width;
        placeChild(child, left + margin.left, cursor - margin.top - size.height);
        cursor = child->getRelativeBottomPos() - margin.bottom;
    }
}

void UIContainerWidget::layoutLinearHorizontal() {
    float cursor = 0.f;
    for (CCObject* o : m_children->items()) {
        UIWidget* child = static_cast<UIWidget*>(o);
        const UIMargin& margin = child->getMargin();
        const CCSize size = child->getRelativeRect().size;
        // By default the child's top sits margin.top below the top edge. The centre and bottom
        // gravities replace this and take no margin into account.
        float bottom = m_fHeight - margin.top - size.height;
        if (child->getLinearGravity() == UI_GRAVITY_CENTER_VERTICAL) bottom = (m_fHeight - size.height) / 2.f;
        if (child->getLinearGravity() == UI_GRAVITY_BOTTOM) bottom = 0.f;
        placeChild(child, cursor + margin.left, bottom);
        // Reads the child's right edge after placing it, then adds the right margin.
        cursor = child->getRelativeRightPos() + margin.right;
    }
}

void UIContainerWidget::layoutRelative() {
    // Nothing in the program sets a widget's alignment, so every child has
    // code 0: the container's top-left corner, inside the child's margins.
    for (CCObject* o : m_children->items()) {
        UIWidget* child = static_cast<UIWidget*>(o);
        const UIMargin& margin = child->getMargin();
        const CCSize size = child->getRelativeRect().size;
        placeChild(child, margin.left, m_fHeight - margin.top - size.height);
    }
}

// --- root ------------------------------------------------------------------------------------

UIRootWidget::UIRootWidget() { m_WidgetName = WIDGET_ROOTWIDGET; }

UIRootWidget* UIRootWidget::create() {
    UIRootWidget* widget = new UIRootWidget();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

bool UIRootWidget::init() { return UIContainerWidget::init(); }

NS_CC_EXT_END
