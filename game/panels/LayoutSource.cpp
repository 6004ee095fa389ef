/*
 * Builds no panel trees: each request logs the layout path and yields null, and forgetting does
 * nothing.
 */
#include "panels/LayoutSource.h"

#include "CCLog.h"

cocos2d::extension::UIWidget* NewPanelTree(const char* layoutPath) {
    cocos2d::CCLog("layout %s: no layout factory in this build", layoutPath ? layoutPath : "(null)");
    return nullptr;
}

void ForgetCachedLayout(const char*) {}
