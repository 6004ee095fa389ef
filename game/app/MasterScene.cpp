/*
 * Builds the master scene, schedules its per-frame update that feeds each frame's time to the user
 * data's tick, and, in HelloWorld::scene, adds the root layer to it.
 */
#include "app/MasterScene.h"

#include "app/MainLayer.h"
#include "data/user/Userdata.h"

USING_NS_CC;

MasterScene* MasterScene::create() {
    MasterScene* scene = new MasterScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool MasterScene::init() {
    if (!CCScene::init()) return false;
    scheduleUpdate();
    return true;
}

void MasterScene::onEnter() { CCScene::onEnter(); }

void MasterScene::update(float dt) { CUserdata::GetInst()->incTick(dt); }

CCScene* HelloWorld::scene() {
    MasterScene* scene = MasterScene::create();
    // When the scene fails to build, null comes back and the root layer is not asked for.
    if (scene) scene->addChild(CMainLayer::GetInstance());
    return scene;
}
