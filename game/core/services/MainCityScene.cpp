/*
 * Routes the main-city opener through its seam slot; the base loadScene only writes the
 * not-connected log line.
 */
#include "core/services/MainCityScene.h"

#include "core/services/SeamSlot.h"

MainCityScene* GetMainCityScene() { return seamSlot<MainCityScene>().get(); }

void SetMainCityScene(MainCityScene* city) { seamSlot<MainCityScene>().set(city); }

void MainCityScene::loadScene() { LogSeamStandIn("main city", "open main city"); }
