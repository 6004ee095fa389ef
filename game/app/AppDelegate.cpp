#include "app/AppDelegate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AppExit.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "MDCNoticeHelper.h"
#include "SimpleAudioEngine.h"
#include "app/ClientServices.h"
#include "app/LogoScene.h"
#include "core/config/DeployConfig.h"
#include "core/script/CoreLua.h"
#include "core/script/ScriptEngine.h"
#include "data/player/PlayerCore.h"
#include "data/player/PlayerData.h"
#include "login/LoginMgr.h"
#include "login/SdkApi.h"
#include "lua_extensions.h"
#include "lua_extensions_ccb.h"
#include "update/Deployment.h"

USING_NS_CC;

const char* const AppDelegate::kScriptSign = "XXTEA";
const char* const AppDelegate::kStartupChunk = "require 'ceremony/launchers/startup'";
const char* const AppDelegate::kNotificationScript = "ceremony/launchers/runnotification.lua";

namespace {

bool near(float value, float target) { return std::fabs(value - target) < 0.0001f; }

// What the exit path ends besides the director: the script state, audio,
// the client's services (the removals of the service table marked for the
// exit: the panel manager, the request and news managers and the seams) and
// the listeners (the updater and the request layer's HTTP client register
// their own steps). Steps run last-registered first, so the script state
// closes after everything that may still call a script; nodes the director
// frees later find no engine and give their handlers back to nobody.
void registerTeardown(AppDelegate* app) {
    AppExit::addTeardownStep("scripts", [] { CCScriptEngineManager::purgeSharedManager(); });
    AppExit::addTeardownStep("services and listeners", [app] {
        ClientServices::removeAtExit();
        if (CCApplication::sharedApplication() == app) {
            for (AppChangeEventDelegate* listener : std::set<AppChangeEventDelegate*>(app->listeners()))
                app->unregisterAppNotify(listener);
        }
    });
    AppExit::addTeardownStep("audio", [] { CocosDenshion::SimpleAudioEngine::end(); });
}

}  // namespace

CCSize AppDelegate::designSizeFor(const CCSize& frame) {
    if (!(frame.width > 1136.f && frame.height > 768.f)) return frame;
    const float ratio = frame.width / frame.height;
    if (near(ratio, 1.5f)) return CCSize(960.f, 640.f);
    if (near(ratio, 4.f / 3.f)) return CCSize(1024.f, 768.f);
    if (near(ratio, 1.775f)) return CCSize(1136.f, 640.f);
    return CCSize(1136.f, 768.f);
}

void AppDelegate::setupSearchPath() {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string path = files->getWritablePath();
    if (path.empty() || path.back() != '/') path += '/';
    path += "version";
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<std::string> paths = files->getSearchPaths();
    // The file utilities keep folders with a closing "/": either form is
    // the same folder.
    for (const std::string& known : paths)
        if (known == path || known == path + "/") return;
    paths.insert(paths.begin(), path);
    files->setSearchPaths(paths);
}

void AppDelegate::setupScriptEngine() {
    CCLuaEngine* engine = CCLuaEngine::defaultEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    CCLuaStack* stack = engine->getLuaStack();
    const std::string key = DeployConfig::scriptKey();
    stack->setXXTEAKeyAndSign(key.c_str(), static_cast<int>(key.size()), kScriptSign,
                              static_cast<int>(std::strlen(kScriptSign)));
    lua_State* L = stack->getLuaState();
    tolua_extensions_ccb_open(L);
    luaopen_lua_extensions(L);
    CoreLua::injectLuaCore();
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Before anything reads a resource: an update the last run left half
    // deployed is completed or rolled back, so files and records agree.
    extension::Deployment::recover(CCFileUtils::sharedFileUtils()->getWritablePath());
    // The script bindings and the seams, before the first text, transfer
    // and script.
    ClientServices::install(StartupStep::BeforeView);
    registerTeardown(this);
    SdkApi::Inst()->Init();

    CCFileUtils::sharedFileUtils()->getWritablePath();   // makes the update folder when missing
    PlayerCore::markLoginDateDigital();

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
    ClientServices::install(StartupStep::WithView);
    const CCSize design = designSizeFor(view->getFrameSize());
    view->setDesignResolutionSize(design.width, design.height, kResolutionExactFit);
    director->setDisplayStats(false);
    director->setAnimationInterval(kAnimationInterval);

    setupScriptEngine();
    setupSearchPath();
    executeScriptChunk(kStartupChunk);

    ClientServices::install(StartupStep::BeforeFirstScene);
    director->runWithScene(CPreLoginScene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    CCDirector::sharedDirector()->stopAnimation();
    CocosDenshion::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    CCDirector::sharedDirector()->startAnimation();
    CocosDenshion::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

void AppDelegate::registerAppNotify(AppChangeEventDelegate* listener) {
    if (listener) m_listeners.insert(listener);
}

void AppDelegate::unregisterAppNotify(AppChangeEventDelegate* listener) { m_listeners.erase(listener); }

void AppDelegate::keyboardWillHide() {
    // A copy: a listener may unregister itself from its call.
    for (AppChangeEventDelegate* listener : std::set<AppChangeEventDelegate*>(m_listeners))
        if (m_listeners.count(listener)) listener->onKeyboardWillHide();
}

void AppDelegate::dispatchOneKey(int key) {
    if ((key & ~0x20) != 'Q') return;
    CLoginMgr::GetInst()->preCloseAll();
    OpenFirst();
}

std::string AppDelegate::getSDKPlatform() { return DeployConfig::channelTag(); }

void AppDelegate::onLifeCycleEvent(LifeCycleEvent event) {
    CCScriptEngineProtocol* scripts = CCScriptEngineManager::sharedManager()->getScriptEngine();
    switch (event) {
    case LifeCycleEvent::WillResignActive:
        MDCNoticeHelper::sharedHelper()->adjustApplicationIconBadgeNumber(-1);
        break;
    case LifeCycleEvent::DidEnterBackground:
    case LifeCycleEvent::WillTerminate:
        if (scripts) scripts->executeScriptFile(kNotificationScript);
        break;
    case LifeCycleEvent::DidBecomeActive: MDCNoticeHelper::sharedHelper()->cancellAllNotifications(); break;
    case LifeCycleEvent::WillEnterForeground:
    case LifeCycleEvent::MemoryWarning: break;
    }
}
