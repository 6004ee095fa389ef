#include "AppDelegate.h"

#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCGraphicsHooks.h"
#include "CCLog.h"
#include "CCLuaEngine.h"
#include "CCScene.h"
#include "app/LogoScene.h"
#include "app/UiServices.h"
#include "data/GameDataMgr.h"
#include "effects/EffectShaders.h"
#include "panels/PanelServices.h"
#include "update/Deployment.h"

USING_NS_CC;

bool AppDelegate::applicationDidFinishLaunching() {
    // Before anything reads a resource: an update the last run left half
    // deployed is completed or rolled back, so files and records agree.
    extension::Deployment::recover(CCFileUtils::sharedFileUtils()->getWritablePath());
    InstallTextLookup();
    InstallUiServices();
    InstallPanelServices();
    // Every script call of the game reaches the engine registered here
    // (core/script/ScriptEngine.h).
    CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::defaultEngine());
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    // A headless view is attached too: the director skips drawing without
    // a GL context, and ending the director still stops the frame caller.
    if (!view->isOpenGLReady()) {
        CCLog("no GL context (%s): the director runs without drawing", view->getFailureReason().c_str());
    }
    director->setOpenGLView(view);
    // Before anything asks for the shader cache, so the effect looks are
    // compiled with the engine's programs.
    ccRegisterEffectShaders();
    ccInstallGraphicsHooks();
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, kResolutionExactFit);
    director->setDisplayStats(false);
    director->setAnimationInterval(kAnimationInterval);
    // The logos hand over to an empty scene until the main scene exists.
    director->runWithScene(CPreLoginScene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    CCDirector::sharedDirector()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    CCDirector::sharedDirector()->startAnimation();
}
