// Scene transitions. A transition is a scene that runs the outgoing scene
// (the one running when it was made) and the incoming one together for
// its duration; finish() then hands over: the director replaces the
// transition with the incoming scene on the next frame. Touch dispatch is
// off while a transition runs and back on when it ends or leaves the stage.
// Main thread only.
#pragma once

#include "CCScene.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCTransitionScene : public CCScene {
public:
    // Null when scene is null or already running.
    static CCTransitionScene* create(float t, CCScene* scene);
    CCTransitionScene();
    ~CCTransitionScene() override;
    virtual bool initWithDuration(float t, CCScene* scene);

    // Called when the transition's own animation is over.
    void finish();
    // Shows the incoming scene and hides the outgoing one.
    void hideOutShowIn();

    CCScene* getInScene() { return m_pInScene; }
    CCScene* getOutScene() { return m_pOutScene; }
    float getDuration() { return m_fDuration; }
    bool isTransitionScene() override { return true; }

    void draw() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    virtual void sceneOrder();
    void setNewScene(float dt);

    CCScene* m_pInScene = nullptr;    // retained
    CCScene* m_pOutScene = nullptr;   // retained
    float m_fDuration = 0.f;
    bool m_bIsInSceneOnTop = true;
    bool m_bIsSendCleanupToScene = false;
};

// Fades to a colour, swaps the scenes, and fades back.
class CCTransitionFade : public CCTransitionScene {
public:
    static CCTransitionFade* create(float duration, CCScene* scene, const ccColor3B& color);
    static CCTransitionFade* create(float duration, CCScene* scene);
    bool initWithDuration(float t, CCScene* scene, const ccColor3B& color);
    bool initWithDuration(float t, CCScene* scene) override;
    void onEnter() override;
    void onExit() override;

protected:
    ccColor4B m_tColor = {0, 0, 0, 0};
};

// Blends the outgoing scene's picture into the incoming one's: both are
// rendered once into render textures and the outgoing one fades out on top.
class CCTransitionCrossFade : public CCTransitionScene {
public:
    static CCTransitionCrossFade* create(float t, CCScene* scene);
    void draw() override;
    void onEnter() override;
    void onExit() override;
};

NS_CC_END
