#include "AppDelegate.h"

#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCLog.h"
#include "CCScene.h"

USING_NS_CC;

bool AppDelegate::applicationDidFinishLaunching() {
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (view->isOpenGLReady()) {
        director->setOpenGLView(view);
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, kResolutionExactFit);
    } else {
        CCLog("no GL view (%s): the director runs without drawing", view->getFailureReason().c_str());
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kAnimationInterval);
    director->runWithScene(CCScene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    CCDirector::sharedDirector()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    CCDirector::sharedDirector()->startAnimation();
}
