/*
 * Keeps one function-local static controller, whose method forwards the multi-touch switch to the
 * director's GL view.
 */
#include "panels/UiControllerMgr.h"

#include "CCDirector.h"
#include "CCEGLViewProtocol.h"

USING_NS_CC;

UiControllerMgr* UiControllerMgr::sharedController() {
    static UiControllerMgr controller;
    return &controller;
}

void UiControllerMgr::setMultipleTouch(bool enabled) {
    if (CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView()) view->setMultipleTouchEnabled(enabled);
}
