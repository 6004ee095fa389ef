// The director: owns the running scene and the scene stack, the scheduler,
// the action manager and the input dispatchers, and runs one frame per
// mainLoop (tick the scheduler, switch scenes, draw through the view, drain
// the autorelease pool). Works without a view: drawing is skipped.
// The clock is injectable so tests step frames with a fixed dt.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "CCArray.h"
#include "CCGeometry.h"
#include "CCObject.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCScene;
class CCNode;
class CCScheduler;
class CCActionManager;
class CCTouchDispatcher;
class CCKeypadDispatcher;
class CCAccelerometer;
class CCEGLViewProtocol;

enum ccDirectorProjection {
    kCCDirectorProjection2D,
    kCCDirectorProjection3D,
    kCCDirectorProjectionCustom,
    kCCDirectorProjectionDefault = kCCDirectorProjection3D,
};

// Implemented by whoever wants to know the projection changed.
class CCDirectorDelegate {
public:
    virtual ~CCDirectorDelegate() = default;
    virtual void updateProjection() = 0;
};

class CCDirector : public CCObject {
public:
    static CCDirector* sharedDirector();
    // Deletes the shared director at once (tests); end() does it from mainLoop.
    static void purgeSharedDirector();

    // --- hooks for the platform and graphics layers (no SDL/GL here) ---------
    // Seconds, monotonic. Default: the device clock (DeviceClock::now).
    typedef std::function<double()> Clock;
    void setClock(Clock clock);
    // Every frame's dt becomes exactly this (> 0), whatever the clock says; 0
    // turns fixed-dt mode off.
    void setFixedDeltaTime(float dt) { m_fFixedDeltaTime = dt; }
    // startAnimation/setAnimationInterval tell the application the frame
    // interval through this hook (the platform shell sets it).
    static std::function<void(double)> s_applicationIntervalHook;
    // GL work seams filled by the graphics layer. Each may be empty.
    static std::function<void(ccDirectorProjection)> s_projectionHook;
    static std::function<void(bool)> s_depthTestHook;
    static std::function<void()> s_clearHook;            // before visiting the scene
    static std::function<void()> s_drawStatsHook;        // after, when stats are on
    static std::function<void()> s_endFrameHook;         // after all drawing, before the swap
    // Asked before every draw, after the frame's updates, for the node that
    // paints the whole visible area opaquely this frame (or null). What the
    // scene would draw before that node is hidden and is not drawn; its
    // updates, actions and schedules go on. A node outside the running
    // scene skips nothing. The panel manager fills it.
    static std::function<CCNode*()> s_coverHook;
    // Visits root with everything drawn before `cover` skipped: each node on
    // the way from root down to the cover skips its children before the way
    // on, and its own draw when that comes first. A null cover, or one that
    // is not under root, skips nothing.
    static void visitCovered(CCNode* root, CCNode* cover);
    // purgeCachedData calls each (texture caches, sprite frames, fonts).
    typedef std::function<void()> PurgeHook;
    static void addPurgeCachedDataHook(PurgeHook hook);
    static void clearPurgeCachedDataHooks();

    // --- scenes ---------------------------------------------------------------
    CCScene* getRunningScene() { return m_pRunningScene; }
    void runWithScene(CCScene* scene);
    // The previous scene is cleaned up and released when the switch happens
    // (at the next frame).
    void replaceScene(CCScene* scene);
    void pushScene(CCScene* scene);
    // Popping the last scene ends the director.
    void popScene();
    void popToRootScene();
    void popToSceneStackLevel(int level);
    bool isSendCleanupToScene() { return m_bSendCleanupToScene; }
    unsigned int getSceneStackDepth() const { return m_pobScenesStack ? m_pobScenesStack->count() : 0; }
    CCNode* getNotificationNode() { return m_pNotificationNode; }
    void setNotificationNode(CCNode* node);

    // --- frames ---------------------------------------------------------------
    void mainLoop();
    void drawScene();
    // Marks the director for purging; the next mainLoop does it.
    void end();
    void pause();
    void resume();
    bool isPaused() { return m_bPaused; }
    void stopAnimation();
    void startAnimation();
    bool isAnimationRunning() const { return !m_bInvalid; }
    double getAnimationInterval() { return m_dAnimationInterval; }
    void setAnimationInterval(double interval);
    float getDeltaTime() const { return m_fDeltaTime; }
    unsigned int getTotalFrames() { return m_uTotalFrames; }
    float getSecondsPerFrame() { return m_fSecondsPerFrame; }
    bool isDisplayStats() { return m_bDisplayStats; }
    void setDisplayStats(bool displayStats) { m_bDisplayStats = displayStats; }
    bool isNextDeltaTimeZero() { return m_bNextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool value) { m_bNextDeltaTimeZero = value; }
    // Purges cached data through the registered hooks.
    void purgeCachedData();

    // --- view and sizes ------------------------------------------------------
    CCEGLViewProtocol* getOpenGLView() { return m_pobOpenGLView; }
    // Not owned; the platform layer keeps it alive while set.
    void setOpenGLView(CCEGLViewProtocol* view);
    // The design resolution, or 1136x640 without a view.
    CCSize getWinSize();
    CCSize getWinSizeInPixels();
    CCSize getVisibleSize();
    CCPoint getVisibleOrigin();
    // View points (origin top left) to GL points (origin bottom left) and back.
    CCPoint convertToGL(const CCPoint& point);
    CCPoint convertToUI(const CCPoint& point);
    float getZEye();
    void setProjection(ccDirectorProjection projection);
    ccDirectorProjection getProjection() { return m_eProjection; }
    void setDepthTest(bool on);
    bool isDepthTest() const { return m_bDepthTest; }
    void setAlphaBlending(bool on) { m_bAlphaBlending = on; }
    void setViewport();
    float getContentScaleFactor() { return m_fContentScaleFactor; }
    void setContentScaleFactor(float scaleFactor) { m_fContentScaleFactor = scaleFactor; }
    CCDirectorDelegate* getDelegate() const { return m_pProjectionDelegate; }
    void setDelegate(CCDirectorDelegate* delegate) { m_pProjectionDelegate = delegate; }

    // --- owned services -------------------------------------------------------
    CCScheduler* getScheduler() { return m_pScheduler; }
    void setScheduler(CCScheduler* scheduler);
    CCActionManager* getActionManager() { return m_pActionManager; }
    void setActionManager(CCActionManager* actionManager);
    CCTouchDispatcher* getTouchDispatcher() { return m_pTouchDispatcher; }
    void setTouchDispatcher(CCTouchDispatcher* dispatcher);
    CCKeypadDispatcher* getKeypadDispatcher() { return m_pKeypadDispatcher; }
    void setKeypadDispatcher(CCKeypadDispatcher* dispatcher);
    CCAccelerometer* getAccelerometer() { return m_pAccelerometer; }

    ~CCDirector() override;

protected:
    CCDirector();
    bool init();
    void purgeDirector();
    void setNextScene();
    void calculateDeltaTime();
    void showStats() {}
    bool hasGLView();

    CCEGLViewProtocol* m_pobOpenGLView = nullptr;
    double m_dAnimationInterval = 1.0 / 60;
    double m_dOldAnimationInterval = 1.0 / 60;
    bool m_bLandscape = false;
    bool m_bDisplayStats = false;
    float m_fAccumDt = 0.f;
    float m_fFrameRate = 0.f;
    bool m_bPaused = false;
    unsigned int m_uTotalFrames = 0;
    unsigned int m_uFrames = 0;
    float m_fSecondsPerFrame = 0.f;
    CCScene* m_pRunningScene = nullptr;   // retained
    CCScene* m_pNextScene = nullptr;      // weak: the stack holds it
    bool m_bSendCleanupToScene = false;
    CCArray* m_pobScenesStack = nullptr;
    bool m_bInvalid = true;               // animation stopped
    bool m_bPurgeDirecotorInNextLoop = false;
    ccDirectorProjection m_eProjection = kCCDirectorProjectionDefault;
    bool m_bDepthTest = false;
    bool m_bAlphaBlending = true;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor = 1.f;
    CCNode* m_pNotificationNode = nullptr;   // retained
    CCDirectorDelegate* m_pProjectionDelegate = nullptr;
    CCScheduler* m_pScheduler = nullptr;
    CCActionManager* m_pActionManager = nullptr;
    CCTouchDispatcher* m_pTouchDispatcher = nullptr;
    CCKeypadDispatcher* m_pKeypadDispatcher = nullptr;
    CCAccelerometer* m_pAccelerometer = nullptr;
    float m_fDeltaTime = 0.f;
    bool m_bNextDeltaTimeZero = false;
    Clock m_clock;
    double m_dLastUpdate = -1.0;          // < 0: no frame yet
    float m_fFixedDeltaTime = 0.f;
};

NS_CC_END
