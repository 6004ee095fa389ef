// The stage the screen fixtures open panels on: the stub scripts, folders of
// the test's own and the sample content (resources/) as the file search
// paths, and a scene on stage with a host layer that the panel manager is
// hosted on. Header-only: it needs the game library, which only the game's
// screen programs link.
//
// The scene is retained by enterPanelStage and released by leavePanelStage;
// leave it after the client scope is reset (the manager's layer leaves the
// host then), so nothing still on stage outlives its scene.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCFileUtils.h"
#include "CCLayer.h"
#include "CCScene.h"
#include "panels/CUIManager.h"
#include "script_stubs.h"

namespace testsupport {

// The sample content's folder, the default resource root of the stage.
inline std::string sampleContentRoot() { return CLIENT_SOURCE_DIR "/resources/"; }

// Files are looked up in the stub scripts first, then in the folders given
// (in order), then in the sample content; cached lookups are forgotten.
inline void useSampleContent(const std::vector<std::string>& ownFolders = {}) {
    cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(sampleContentRoot());
    std::vector<std::string> paths{scriptstubs::root() + "/"};
    for (const std::string& folder : ownFolders) paths.push_back(folder + "/");
    paths.push_back(sampleContentRoot());
    files->setSearchPaths(paths);
    files->purgeCachedEntries();
}

// A retained scene, entered, with a host layer (answered through host) that
// the panel manager is hosted on.
inline cocos2d::CCScene* enterPanelStage(cocos2d::CCLayer** host) {
    cocos2d::CCScene* scene = cocos2d::CCScene::create();
    scene->retain();
    cocos2d::CCLayer* layer = cocos2d::CCLayer::create();
    scene->addChild(layer);
    scene->onEnter();
    CUIManager::GetInstance()->Init(layer, "");
    if (host) *host = layer;
    return scene;
}

// Takes the scene off stage and releases it; nothing for a null scene.
inline void leavePanelStage(cocos2d::CCScene*& scene) {
    if (!scene) return;
    scene->onExit();
    scene->cleanup();
    scene->release();
    scene = nullptr;
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace testsupport
