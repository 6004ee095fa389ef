// A widget that hosts plain engine nodes in its render node (effects,
// sprites, animations that are not widgets).
// Ownership: each hosted node is retained once while hosted and released
// when removed or when the widget releases its resources. Otherwise as for
// every widget (UIWidget.h). Main thread only.
#pragma once

#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

class UINodeContainer : public UIWidget {
public:
    UINodeContainer();
    ~UINodeContainer() override;
    static UINodeContainer* create();

    void releaseResoures() override;
    // Null and a node already hosted are ignored.
    void addCCNode(CCNode* node);
    // Both remove every hosted node (with the given clean-up) and release it.
    void removeCCNode(bool cleanup);
    void removeAllCCNode(bool cleanup);

protected:
    CCArray* m_pCCNodes = nullptr;
};

NS_CC_EXT_END
