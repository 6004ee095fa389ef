#include "login/LoginNeighbours.h"

#include "CCDirector.h"
#include "CCLayer.h"
#include "CCLog.h"
#include "CCScene.h"
#include "CCTouchDispatcher.h"
#include "animation/AnimationMgr.h"
#include "core/script/ScriptEngine.h"

USING_NS_CC;

namespace LoginNeighbours {

void addPanelLayer(CCLayer* layer) {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!layer) return;
    if (!scene) {
        CCLog("panel layer not shown: no scene is running");
        return;
    }
    scene->addChild(layer, layer->getZOrder());
}

void removePanelLayer(CCLayer* layer) {
    if (layer) layer->removeFromParentAndCleanup(true);
}

void disableTouch() { CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false, false); }

void enableTouch() { CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true, false); }

void resumeNews() { executeScriptChunk("NewsManager:launchNews()"); }

void checkHookReward() {
    executeScriptChunk("require ('ceremony/panel/duplicate/duplicate_mgr'); DuplicateMgr:loginGetReward()");
}

void playGameBGM(int soundId) { CCLog("background music %d not played: the sound manager is not built yet", soundId); }

void preloadLayout(const std::string& url) {
    CCLog("preload of layout %s skipped: the layout cache is not built yet", url.c_str());
}

void preloadAnimation(const std::string& url) {
    bool repeatForever = false;
    CAnimationMgr::GetInst()->GetAnimation(url.c_str(), repeatForever, true);
}

cocos2d::extension::UIWidget* buildLayout(const char* path,
                                          const std::function<cocos2d::extension::UIWidget*()>&) {
    CCLog("layout %s not built: the layout cache is not built yet", path ? path : "");
    return nullptr;
}

}  // namespace LoginNeighbours
