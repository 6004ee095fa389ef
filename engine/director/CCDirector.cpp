/*
 * Runs the game loop around one shared director: each mainLoop call measures dt from an injectable
 * clock, ticks the scheduler unless paused, switches to a pending scene, draws through the view
 * when one is ready, and then drains the autorelease pool. The scene functions only edit the
 * retained scene stack and set m_pNextScene; setNextScene does the exit, enter and cleanup calls
 * at the start of the next drawn frame. GL, platform and cache work goes through static
 * std::function hooks, each of which may be empty. end() only sets a flag, and the following
 * mainLoop purges the director, runs the purge hooks and releases it.
 */
#include "CCDirector.h"

#include "CCAccelerometer.h"
#include "CCActionManager.h"
#include "CCAutoreleasePool.h"
#include "CCEGLViewProtocol.h"
#include "CCFileUtils.h"
#include "CCKeypadDelegate.h"
#include "CCLog.h"
#include "CCMatrixStack.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCTouchDispatcher.h"
#include "DeviceClock.h"

NS_CC_BEGIN

namespace {
CCDirector* s_sharedDirector = nullptr;

// Without a view the game still lays out for its design size.
const CCSize kDefaultWinSize(1136.f, 640.f);

// A function-local static is built on first use, so hooks can be added from other files' static
// initialisers in any order.
std::vector<CCDirector::PurgeHook>& purgeHooks() {
    static std::vector<CCDirector::PurgeHook> hooks;
    return hooks;
}

// A plain function, so it converts to Clock both in init and as the fallback in setClock.
double steadySeconds() { return DeviceClock::now(); }
}  // namespace

std::function<void(double)> CCDirector::s_applicationIntervalHook;
std::function<void(ccDirectorProjection)> CCDirector::s_projectionHook;
std::function<void(bool)> CCDirector::s_depthTestHook;
std::function<void()> CCDirector::s_clearHook;
std::function<void()> CCDirector::s_drawStatsHook;
std::function<void()> CCDirector::s_endFrameHook;
std::function<CCNode*()> CCDirector::s_coverHook;

CCDirector* CCDirector::sharedDirector() {
    if (!s_sharedDirector) {
        // Assigned before init: init creates objects whose constructors ask
        // for the director.
        s_sharedDirector = new CCDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

void CCDirector::purgeSharedDirector() {
    if (!s_sharedDirector) return;
    CCDirector* director = s_sharedDirector;
    director->purgeDirector();
}

void CCDirector::addPurgeCachedDataHook(PurgeHook hook) { purgeHooks().push_back(std::move(hook)); }

void CCDirector::clearPurgeCachedDataHooks() { purgeHooks().clear(); }

CCDirector::CCDirector() = default;

bool CCDirector::init() {
    m_clock = steadySeconds;
    // These objects come from new and are owned by the director; the destructor releases or
    // deletes each of them.
    m_pobScenesStack = new CCArray();
    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    // Actions step before any other update of the frame.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
    m_pTouchDispatcher = new CCTouchDispatcher();
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new CCKeypadDispatcher();
    m_pAccelerometer = new CCAccelerometer();
    return true;
}

CCDirector::~CCDirector() {
    CC_SAFE_RELEASE(m_pRunningScene);
    CC_SAFE_RELEASE(m_pNotificationNode);
    CC_SAFE_RELEASE(m_pobScenesStack);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    delete m_pAccelerometer;
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
}

// --- clock -------------------------------------------------------------------------------

void CCDirector::setClock(Clock clock) {
    // A null clock falls back to the device clock. m_dLastUpdate is re-read from the new clock, so
    // the next dt is measured on that clock's own time base.
    m_clock = clock ? std::move(clock) : Clock(steadySeconds);
    m_dLastUpdate = m_clock();
}

void CCDirector::calculateDeltaTime() {
    const double now = m_clock();
    // The first frame (m_dLastUpdate still -1) and the frame after resume give dt 0.
    if (m_bNextDeltaTimeZero || m_dLastUpdate < 0.0) {
        m_fDeltaTime = 0.f;
        m_bNextDeltaTimeZero = false;
    } else {
        // A clock that steps back gives a zero frame, never a negative one.
        m_fDeltaTime = static_cast<float>(std::max(0.0, now - m_dLastUpdate));
    }
    // Fixed mode overrides even the zero cases. With a last update of 10.0, a reading of 10.016
    // and a fixed dt of 0.02, dt becomes 0.02; a reading of 9.9 without fixed dt gives 0.
    if (m_fFixedDeltaTime > 0.f) m_fDeltaTime = m_fFixedDeltaTime;
    m_dLastUpdate = now;
}

// --- scenes ------------------------------------------------------------------------------

void CCDirector::runWithScene(CCScene* scene) {
    CCAssert(scene, "runWithScene: null scene");
    // The assert only fires in debug builds. In release builds a second call still pushes the
    // scene and restarts the animation.
    CCAssert(!m_pRunningScene, "runWithScene: a scene is already running; use replaceScene");
    if (!scene) return;
    pushScene(scene);
    startAnimation();
}

void CCDirector::replaceScene(CCScene* scene) {
    CCAssert(scene, "replaceScene: null scene");
    if (!scene) return;
    const unsigned int count = m_pobScenesStack->count();
    if (count == 0) {
        // Nothing to replace: the scene simply becomes the first one.
        pushScene(scene);
        return;
    }
    m_bSendCleanupToScene = true;
    // The array drops its hold on the old top scene, but m_pRunningScene still retains it until
    // setNextScene runs.
    m_pobScenesStack->replaceObjectAtIndex(count - 1, scene);
    m_pNextScene = scene;
}

void CCDirector::pushScene(CCScene* scene) {
    CCAssert(scene, "pushScene: null scene");
    if (!scene) return;
    // A pushed scene keeps the one below it on the stack, so the current scene is exited but not
    // cleaned up.
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(scene);
    m_pNextScene = scene;
}

void CCDirector::popScene() {
    CCAssert(m_pRunningScene, "popScene: no running scene");
    if (m_pobScenesStack->count() == 0) return;
    m_pobScenesStack->removeLastObject();
    const unsigned int count = m_pobScenesStack->count();
    if (count == 0) {
        // Popping the only scene ends the director on the next mainLoop.
        end();
        return;
    }
    m_bSendCleanupToScene = true;
    m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->objectAtIndex(count - 1));
}

void CCDirector::popToRootScene() { popToSceneStackLevel(1); }

void CCDirector::popToSceneStackLevel(int level) {
    CCAssert(m_pRunningScene, "popToSceneStackLevel: no running scene");
    int count = static_cast<int>(m_pobScenesStack->count());
    if (level == 0) {
        end();
        return;
    }
    // Levels beyond the stack do nothing. For example, with 4 scenes and level 2 the loop pops two
    // scenes, and the scene at index 1 becomes the next scene.
    if (level < 0 || level >= count) return;
    while (count > level) {
        CCScene* current = static_cast<CCScene*>(m_pobScenesStack->lastObject());
        // Only scenes that are running get exit calls; every popped scene is cleaned up.
        if (current->isRunning()) {
            current->onExitTransitionDidStart();
            current->onExit();
        }
        current->cleanup();
        m_pobScenesStack->removeLastObject();
        --count;
    }
    m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->lastObject());
    // Cleanup already happened in the loop, so setNextScene must not repeat it.
    m_bSendCleanupToScene = false;
}

void CCDirector::setNextScene() {
    const bool runningIsTransition = m_pRunningScene && m_pRunningScene->isTransitionScene();
    const bool newIsTransition = m_pNextScene->isTransitionScene();
    // A transition runs the exit of the old scene itself. A scene already
    // exited (popToSceneStackLevel) does not exit twice.
    if (!newIsTransition && m_pRunningScene) {
        if (m_pRunningScene->isRunning()) {
            m_pRunningScene->onExitTransitionDidStart();
            m_pRunningScene->onExit();
        }
        if (m_bSendCleanupToScene) m_pRunningScene->cleanup();
    }
    CCScene* previous = m_pRunningScene;
    m_pRunningScene = m_pNextScene;
    // The new scene is retained before the old one is released, so replacing a scene with itself
    // cannot free it.
    m_pRunningScene->retain();
    m_pNextScene = nullptr;
    CC_SAFE_RELEASE(previous);
    // When the outgoing scene is a transition, onEnter and onEnterTransitionDidFinish are not
    // called here.
    if (!runningIsTransition) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void CCDirector::setNotificationNode(CCNode* node) {
    // Retaining before releasing keeps a node passed twice alive.
    CC_SAFE_RETAIN(node);
    CC_SAFE_RELEASE(m_pNotificationNode);
    m_pNotificationNode = node;
}

// --- frames --------------------------------------------------------------------------------

void CCDirector::mainLoop() {
    // purgeDirector releases this director, so nothing may run after it in this call.
    if (m_bPurgeDirecotorInNextLoop) {
        m_bPurgeDirecotorInNextLoop = false;
        purgeDirector();
        return;
    }
    // Set by stopAnimation: no update, scene switch, draw or pool drain happens while stopped.
    if (m_bInvalid) return;
    drawScene();
    // Objects autoreleased during the frame go now.
    CCPoolManager::sharedPoolManager()->pop();
}

bool CCDirector::hasGLView() { return m_pobOpenGLView && m_pobOpenGLView->isOpenGLReady(); }

void CCDirector::drawScene() {
    calculateDeltaTime();
    // Updates run before the scene switch, so a replaceScene made during update takes effect
    // before this frame's draw.
    if (!m_bPaused) m_pScheduler->update(m_fDeltaTime);
    if (m_pNextScene) setNextScene();
    if (hasGLView()) {
        if (s_clearHook) s_clearHook();
        kmGLPushMatrix();
        // The cover hook is asked only after updates and the switch, so it sees this frame's
        // state.
        if (m_pRunningScene) visitCovered(m_pRunningScene, s_coverHook ? s_coverHook() : nullptr);
        if (m_pNotificationNode) m_pNotificationNode->visit();
        if (m_bDisplayStats && s_drawStatsHook) s_drawStatsHook();
        kmGLPopMatrix();
        if (s_endFrameHook) s_endFrameHook();
    }
    // Frames are counted even when there is no view and nothing is drawn.
    ++m_uTotalFrames;
    if (hasGLView()) m_pobOpenGLView->swapBuffers();
}

// The nodes on the way are held for the visit: a node drawn may remove
// another from the tree.
void CCDirector::visitCovered(CCNode* root, CCNode* cover) {
    if (!root) return;
    std::vector<CCNode*> way;
    CCNode* node = cover;
    // Walks up from the cover, retaining each ancestor and marking it with the child that leads to
    // the cover; root itself is the last one marked. A null cover, or a cover that is root, marks
    // nothing.
    while (node && node != root) {
        CCNode* parent = node->getParent();
        if (parent) {
            parent->retain();
            parent->setCoveringChild(node);
            way.push_back(parent);
        }
        node = parent;
    }
    // The walk ran out of parents without meeting root, so the marks are undone and root is drawn
    // in full.
    if (!node) {
        // Not under root: nothing of root is hidden.
        for (CCNode* n : way) {
            n->setCoveringChild(nullptr);
            n->release();
        }
        way.clear();
    }
    root->visit();
    // The marks are cleared and the holds released only after the visit.
    for (CCNode* n : way) {
        n->setCoveringChild(nullptr);
        n->release();
    }
}

void CCDirector::end() { m_bPurgeDirecotorInNextLoop = true; }

// Runs from mainLoop after end(), or directly from purgeSharedDirector.
void CCDirector::purgeDirector() {
    m_pTouchDispatcher->removeAllDelegates();
    if (m_pRunningScene) {
        if (m_pRunningScene->isRunning()) {
            m_pRunningScene->onExitTransitionDidStart();
            m_pRunningScene->onExit();
        }
        m_pRunningScene->cleanup();
        CC_SAFE_RELEASE_NULL(m_pRunningScene);
    }
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();
    stopAnimation();
    for (PurgeHook& hook : purgeHooks()) {
        if (hook) hook();
    }
    kmGLFreeAll();
    CCEGLViewProtocol* view = m_pobOpenGLView;
    m_pobOpenGLView = nullptr;
    // The pointer is cleared before view->end(), so any call back into the director during end
    // sees no view.
    if (view) view->end();
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
    // Matches the reference taken by new in sharedDirector; the destructor then frees the owned
    // services.
    release();
}

void CCDirector::pause() {
    if (m_bPaused) return;
    // The interval in use is kept so resume can restore it; a second pause returns early and
    // cannot overwrite it with 1/4.
    m_dOldAnimationInterval = m_dAnimationInterval;
    // Paused frames only need to keep the window alive.
    setAnimationInterval(1 / 4.0);
    m_bPaused = true;
}

void CCDirector::resume() {
    if (!m_bPaused) return;
    setAnimationInterval(m_dOldAnimationInterval);
    m_bPaused = false;
    // The time spent paused is not a frame.
    m_bNextDeltaTimeZero = true;
    m_fDeltaTime = 0.f;
}

void CCDirector::stopAnimation() { m_bInvalid = true; }

void CCDirector::startAnimation() {
    m_dLastUpdate = m_clock();
    m_bInvalid = false;
    if (s_applicationIntervalHook) s_applicationIntervalHook(m_dAnimationInterval);
}

void CCDirector::setAnimationInterval(double interval) {
    // Zero or negative values, such as 0, are ignored and the old interval stays.
    if (interval <= 0.0) {
        CCLOG("CCDirector::setAnimationInterval: %f is not a positive interval; ignored", interval);
        return;
    }
    m_dAnimationInterval = interval;
    // While stopped, the value is only stored, and the next startAnimation reports it to the
    // application hook.
    if (!m_bInvalid) {
        stopAnimation();
        startAnimation();
    }
}

void CCDirector::purgeCachedData() {
    for (PurgeHook& hook : purgeHooks()) {
        if (hook) hook();
    }
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

// --- view and sizes --------------------------------------------------------------------------

void CCDirector::setOpenGLView(CCEGLViewProtocol* view) {
    if (view == m_pobOpenGLView) return;
    // The view is not retained. The point size is copied from its design resolution, and the
    // projection is reapplied so the hooks see the new view.
    m_pobOpenGLView = view;
    if (!view) return;
    m_obWinSizeInPoints = view->getDesignResolutionSize();
    view->setTouchDelegate(m_pTouchDispatcher);
    setProjection(m_eProjection);
}

CCSize CCDirector::getWinSize() {
    if (m_pobOpenGLView) {
        const CCSize& design = m_pobOpenGLView->getDesignResolutionSize();
        // A design size with a zero or negative side falls back to the default size.
        if (design.width > 0.f && design.height > 0.f) return design;
    }
    return kDefaultWinSize;
}

// For example, a win size of 1136x640 with a content scale factor of 2 gives 2272x1280.
CCSize CCDirector::getWinSizeInPixels() { return getWinSize() * m_fContentScaleFactor; }

CCSize CCDirector::getVisibleSize() {
    if (m_pobOpenGLView) {
        CCSize visible = m_pobOpenGLView->getVisibleSize();
        if (visible.width > 0.f && visible.height > 0.f) return visible;
    }
    // With no view, or an empty visible size, this is the win size.
    return getWinSize();
}

CCPoint CCDirector::getVisibleOrigin() {
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : CCPointZero;
}

// Both directions flip y about the win height; with a height of 640, y 100 maps to 540 either way.
CCPoint CCDirector::convertToGL(const CCPoint& point) { return CCPoint(point.x, getWinSize().height - point.y); }

CCPoint CCDirector::convertToUI(const CCPoint& point) { return CCPoint(point.x, getWinSize().height - point.y); }

float CCDirector::getZEye() { return getWinSize().height / 1.1566f; }

void CCDirector::setProjection(ccDirectorProjection projection) {
    m_eProjection = projection;
    if (s_projectionHook) s_projectionHook(projection);
    // The projection hook runs before the delegate is told.
    if (m_pProjectionDelegate) m_pProjectionDelegate->updateProjection();
}

void CCDirector::setDepthTest(bool on) {
    m_bDepthTest = on;
    if (s_depthTestHook) s_depthTestHook(on);
}

void CCDirector::setViewport() {
    if (!m_pobOpenGLView) return;
    CCSize s = getWinSize();
    m_pobOpenGLView->setViewPortInPoints(0, 0, s.width, s.height);
}

// --- services ------------------------------------------------------------------------------------

void CCDirector::setScheduler(CCScheduler* scheduler) {
    // The early return on the same pointer keeps the release from freeing an object that is about
    // to be stored again; the same holds for the three setters below.
    if (scheduler == m_pScheduler) return;
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

void CCDirector::setActionManager(CCActionManager* actionManager) {
    if (actionManager == m_pActionManager) return;
    CC_SAFE_RETAIN(actionManager);
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = actionManager;
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* dispatcher) {
    if (dispatcher == m_pTouchDispatcher) return;
    CC_SAFE_RETAIN(dispatcher);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    m_pTouchDispatcher = dispatcher;
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* dispatcher) {
    if (dispatcher == m_pKeypadDispatcher) return;
    CC_SAFE_RETAIN(dispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    m_pKeypadDispatcher = dispatcher;
}

NS_CC_END
