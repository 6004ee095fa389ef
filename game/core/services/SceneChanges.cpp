/*
 * Keeps the scene-change service in its seam slot; every base method only logs what it was asked,
 * and the two fitting methods answer false.
 */
#include "core/services/SceneChanges.h"

#include "core/services/SeamSlot.h"

namespace {

void standIn(const std::string& what) { LogSeamStandIn("scene", what); }

}  // namespace

SceneChanges* GetSceneChanges() { return seamSlot<SceneChanges>().get(); }

void SetSceneChanges(SceneChanges* scenes) { seamSlot<SceneChanges>().set(scenes); }

void SceneChanges::loadMainScene() { standIn("open main city"); }

// The autoConnect flag is not written to the log.
void SceneChanges::showLoginPanel(bool) { standIn("login panel"); }

void SceneChanges::showInputNamePanel() { standIn("account-name panel"); }

void SceneChanges::closeAllPanels() { standIn("close all panels"); }

// The window size is ignored, and a null name is logged as an empty name.
bool SceneChanges::fitFullScreenBackground(IBasePanel*, const char* name, const cocos2d::CCSize&) {
    standIn(std::string("full-screen background ") + (name ? name : ""));
    return false;
}

bool SceneChanges::setPanelWidgetZOrder(IBasePanel*, const char* name, int) {
    standIn(std::string("widget z-order ") + (name ? name : ""));
    return false;
}
