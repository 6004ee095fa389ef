// The list view: a scroll view that shows a long data list through a fixed
// set of child widgets. Children that scroll out at the trailing end are
// refilled for the next data index and re-placed at the leading end; the
// data indices shown stay contiguous.
//
// Filling: the update-child listener is called with the view after the
// update child and update data index are set; it fills the child and sets
// the update success flag (which is cleared before each call) for the
// refill to count. The init-child listener is called the same way for
// each child by initChildWithDataLength.
//
// Ownership as for every widget (UIWidget.h); the active, pool and scratch
// arrays retain children that the tree also holds. Listeners are not
// retained. Threads: main thread only.
#pragma once

#include "widgets/UIScrollView.h"

NS_CC_EXT_BEGIN

typedef void (CCObject::*SEL_ListViewEvent)(CCObject*);
#define coco_listviewselector(_SELECTOR) (cocos2d::extension::SEL_ListViewEvent)(&_SELECTOR)

class UIListView : public UIScrollView {
public:
    UIListView();
    ~UIListView() override;
    static UIListView* create();
    bool init() override;

    // Every current child shows data index 0, 1, ... in child order.
    void initChildWithDataLength(int length);
    int getDataLength() const { return m_nDataLength; }
    int getFirstDataIndex() const { return m_nBegin; }
    int getLastDataIndex() const { return m_nEnd; }
    // The last child of the pool, taken out of it; null when empty.
    UIWidget* getChildFromUpdatePool();
    // The trailing active child to the front of the pool.
    void pushChildToPool();
    // Refills a child from the pool for the next index at the leading end.
    void getAndCallback();
    void addInitChildEvent(CCObject* target, SEL_ListViewEvent selector);
    void addUpdateChildEvent(CCObject* target, SEL_ListViewEvent selector);

    void setUpdateChild(UIWidget* child) { m_pUpdateChild = child; }
    UIWidget* getUpdateChild() { return m_pUpdateChild; }
    void setUpdateDataIndex(int index) { m_nUpdateDataIndex = index; }
    int getUpdateDataIndex() const { return m_nUpdateDataIndex; }
    void setUpdateSuccess(bool success) { m_bUpdateSuccess = success; }
    bool getUpdateSuccess() const { return m_bUpdateSuccess; }
    CCArray* getActiveChildren() { return m_children_active; }
    CCArray* getPool() { return m_pUpdatePool; }

    // Children lying entirely beyond that boundary, into the scratch array
    // of that side.
    void collectOverTopChild();
    void collectOverBottomChild();
    void collectOverLeftChild();
    void collectOverRightChild();
    // Recycles one child for each child collected beyond the trailing
    // boundary, while data remains beyond the leading end.
    void updateChild();
    // Re-places the recycled children at the leading end.
    void setLoopPosition();

    bool scrollChildren(float offset) override;
    void drag(float offset) override;
    UIWidget* getCheckPositionChild() override;
    bool addChild(UIWidget* child) override;
    bool removeChildMoveToTrash(UIWidget* child) override;
    bool removeChildReferenceOnly(UIWidget* child) override;
    void removeAllChildrenAndCleanUp(bool cleanup) override;

protected:
    // Moving down or right: the leading end is the front of the data.
    bool leadsToFront() const;
    bool atDataStart() const { return m_nBegin <= 0; }
    bool atDataEnd() const { return m_nEnd >= m_nDataLength - 1; }
    CCArray* collectedForMove();
    // Out of the active, pool and scratch arrays; null empties them.
    void forget(UIWidget* child);
    void fire(CCObject* target, SEL_ListViewEvent selector);
    // The offset limited so the end child stops at its rest place; sets
    // `stopped` when it does.
    float limitAtEnd(float offset, bool& stopped);

    CCArray* m_children_active = nullptr;   // retained
    CCArray* m_pUpdatePool = nullptr;       // retained
    int m_nDataLength = 0;
    int m_nBegin = 0;
    int m_nEnd = -1;
    UIWidget* m_pUpdateChild = nullptr;     // not retained
    int m_nUpdateDataIndex = -1;
    bool m_bUpdateSuccess = false;
    CCObject* m_pInitChildListener = nullptr;   // not retained
    SEL_ListViewEvent m_pfnInitChildSelector = nullptr;
    CCObject* m_pUpdateChildListener = nullptr;   // not retained
    SEL_ListViewEvent m_pfnUpdateChildSelector = nullptr;
    CCArray* m_overTopArray = nullptr;      // retained
    CCArray* m_overBottomArray = nullptr;   // retained
    CCArray* m_overLeftArray = nullptr;     // retained
    CCArray* m_overRightArray = nullptr;    // retained
};

NS_CC_EXT_END
