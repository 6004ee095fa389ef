// The logo scene shown at start-up: three logos on white fade in and out
// one after another; 8.5 s after the start a 0.05 s cross-fade replaces
// the scene with the one the next-scene factory builds.
#pragma once

#include <functional>

#include "CCScene.h"

class CPreLoginScene : public cocos2d::CCScene {
public:
    // Autoreleased; sm_gpPreLogin points to it from here on.
    static CPreLoginScene* create();
    bool init() override;
    // Replaces the running scene with the next scene through a 0.05 s
    // cross-fade and clears sm_gpPreLogin.
    void exitScene();

    // Builds the scene that follows the logos (an empty scene by default,
    // and when the factory gives none).
    typedef std::function<cocos2d::CCScene*()> SceneFactory;
    static void setNextSceneFactory(SceneFactory factory);

    static const char* const kLogoFiles[3];
    static const float kLogoDelays[3];
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kHoldTime = 1.5f;
    static constexpr float kCrossFadeTime = 0.05f;
};

// The logo scene while it runs; null before and after.
extern CPreLoginScene* sm_gpPreLogin;
