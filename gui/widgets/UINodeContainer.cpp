/*
 * Hosts plain engine nodes in the widget's render node, tracked in a retained array so none is
 * added twice and all of them detach together, also when the widget releases its resources.
 */
#include "widgets/UINodeContainer.h"

NS_CC_EXT_BEGIN

UINodeContainer::UINodeContainer() {
    m_WidgetName = WIDGET_NODECONTAINER;
    m_pCCNodes = CCArray::create();
    m_pCCNodes->retain();
}

UINodeContainer::~UINodeContainer() { CC_SAFE_RELEASE(m_pCCNodes); }

UINodeContainer* UINodeContainer::create() {
    UINodeContainer* widget = new UINodeContainer();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

void UINodeContainer::addCCNode(CCNode* node) {
    if (!node || m_pCCNodes->containsObject(node)) return;
    m_pCCNodes->addObject(node);
    m_pRender->addChild(node);
}

void UINodeContainer::removeCCNode(bool cleanup) { removeAllCCNode(cleanup); }

void UINodeContainer::removeAllCCNode(bool cleanup) {
    // Each node is detached from the render node first; emptying the array afterwards drops the
    // array's retain on it.
    for (CCObject* o : m_pCCNodes->items()) m_pRender->removeChild(static_cast<CCNode*>(o), cleanup);
    m_pCCNodes->removeAllObjects();
}

void UINodeContainer::releaseResoures() {
    removeAllCCNode(true);
    UIWidget::releaseResoures();
}

NS_CC_EXT_END
