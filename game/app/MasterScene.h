// The one scene after the logos, kept until the process ends: it holds the
// root layer and advances the server clock by every frame's time (at most
// one second a frame; CUserdata::incTick). Main thread only.
#pragma once

#include "CCScene.h"

class MasterScene : public cocos2d::CCScene {
public:
    // Initialised, its update scheduled, autoreleased; null when init fails.
    static MasterScene* create();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
};

class HelloWorld {
public:
    // The master scene with the root layer (CMainLayer::GetInstance) in it;
    // null when the scene could not be made.
    static cocos2d::CCScene* scene();
};
