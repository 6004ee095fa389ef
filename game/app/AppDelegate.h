// The application delegate: sets the director up when the application has
// launched and follows the application into the background and back.
#pragma once

#include "CCApplication.h"

class AppDelegate : public cocos2d::CCApplication {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // Attaches the GL view (when there is one), sets the design resolution,
    // the frame interval of 1/46 s and runs the first scene.
    bool applicationDidFinishLaunching() override;
    // Stops drawing; the director keeps its state.
    void applicationDidEnterBackground() override;
    // Restarts drawing; the frame caller's count starts over.
    void applicationWillEnterForeground() override;

    static constexpr float kDesignWidth = 1136.f;
    static constexpr float kDesignHeight = 640.f;
    static constexpr double kAnimationInterval = 1.0 / 46;
};
