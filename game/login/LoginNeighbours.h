// What the login road asks of features that stand beside it and are built
// elsewhere: the panel manager's extra layers and touch switch, the news
// manager, the city's idle reward, the background music and the preload of
// layouts and effect animations. Each is one function here, so the road
// has one place to change when its neighbour lands.
//
// Until then: the extra layers go on the running scene; the touch switch
// is the touch dispatcher's plain flag (never the counted lock); the news
// and the idle reward run their script chunks; the music, the layout
// preload and the layouts log that they are not built yet
// (a layout gives no widget).
// Main thread only.
#pragma once

#include <functional>
#include <string>

namespace cocos2d {
class CCLayer;
namespace extension {
class UIWidget;
}
}  // namespace cocos2d

namespace LoginNeighbours {

// CUIManager::AddCCLayer / RemoveCCLayer.
void addPanelLayer(cocos2d::CCLayer* layer);
void removePanelLayer(cocos2d::CCLayer* layer);
// UiMgr::DisableTouch / EnableTouch.
void disableTouch();
void enableTouch();
// CNewsMgr::resumeNews(): the script-side news polling.
void resumeNews();
// CMainSceneMgr::checkHookReward(): asks for the login idle reward.
void checkHookReward();
// CSoundMgr::PlayGameBGM(id).
void playGameBGM(int soundId);
// JsonLoader::getXNodeFromPath(url) and CAnimationMgr::GetAnimation(url, ..., true).
void preloadLayout(const std::string& url);
void preloadAnimation(const std::string& url);
// The widget tree of a layout with its root made by makeRoot
// (XNode::genWidgetMeta), holding its creation reference; null when the
// layout cannot be built.
cocos2d::extension::UIWidget* buildLayout(const char* path,
                                          const std::function<cocos2d::extension::UIWidget*()>& makeRoot);

}  // namespace LoginNeighbours
