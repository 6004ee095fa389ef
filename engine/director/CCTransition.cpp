/*
 * Implements scene transitions as scenes that retain both the incoming scene and the scene running
 * when the transition was initialised, and draw both until an action calls finish(). When nothing
 * is running, a new empty scene is retained as the outgoing one, so neither pointer is ever null
 * after a successful init. onEnter turns touch dispatch off and forwards the start of the exit to
 * the outgoing scene and the enter to the incoming one. finish() resets both scenes and schedules
 * setNewScene, which asks the director to replace the transition with the incoming scene. The fade
 * subclass runs a colour layer through fade in, swap and fade out, while the cross-fade subclass
 * snapshots both scenes and fades the outgoing picture away.
 */
#include "CCTransition.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLayer.h"
#include "CCLog.h"
#include "CCRenderTexture.h"
#include "CCTouchDispatcher.h"

NS_CC_BEGIN

namespace {
// Tag of the layer each subclass adds in onEnter, so that onExit can find it with
// removeChildByTag.
const int kSceneFade = 0xFADEFADE;

// Turns touch dispatch on or off through the director's dispatcher, and does nothing when the
// director has none.
void setTouchDispatch(bool on) {
    CCTouchDispatcher* d = CCDirector::sharedDirector()->getTouchDispatcher();
    if (d) d->setDispatchEvents(on);
}
}  // namespace

// Returns an autoreleased transition, or deletes the half-built object and returns null when
// initWithDuration refuses the scene.
CCTransitionScene* CCTransitionScene::create(float t, CCScene* scene) {
    CCTransitionScene* s = new CCTransitionScene();
    if (s->initWithDuration(t, scene)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

CCTransitionScene::CCTransitionScene() = default;

CCTransitionScene::~CCTransitionScene() {
    CC_SAFE_RELEASE(m_pInScene);
    CC_SAFE_RELEASE(m_pOutScene);
}

// A null scene is refused, and so is the running scene, since it would then be both outgoing and
// incoming. A negative duration is clamped to 0.
bool CCTransitionScene::initWithDuration(float t, CCScene* scene) {
    if (!scene) {
        CCLog("CCTransitionScene: no incoming scene");
        return false;
    }
    CCDirector* director = CCDirector::sharedDirector();
    if (scene == director->getRunningScene()) {
        CCLog("CCTransitionScene: the incoming scene is already running");
        return false;
    }
    if (!CCScene::init()) return false;
    m_fDuration = t > 0 ? t : 0.f;
    m_pInScene = scene;
    m_pInScene->retain();
    m_pOutScene = director->getRunningScene();
    if (!m_pOutScene) m_pOutScene = CCScene::create();
    m_pOutScene->retain();
    // Subclasses can override this to choose the draw order; the base puts the incoming scene on
    // top.
    sceneOrder();
    return true;
}

void CCTransitionScene::sceneOrder() { m_bIsInSceneOnTop = true; }

// The scene drawn last covers the other. With m_bIsInSceneOnTop true, the outgoing scene is drawn
// first.
void CCTransitionScene::draw() {
    CCScene::draw();
    if (m_bIsInSceneOnTop) {
        m_pOutScene->visit();
        m_pInScene->visit();
    } else {
        m_pInScene->visit();
        m_pOutScene->visit();
    }
}

// Restores both scenes to origin, scale 1 and rotation 0, whatever the animation left. The
// hand-over is then deferred to setNewScene through the scheduler, because finish is reached from
// actions that run on this transition's children.
void CCTransitionScene::finish() {
    m_pInScene->setVisible(true);
    m_pInScene->setPosition(CCPointZero);
    m_pInScene->setScale(1.0f);
    m_pInScene->setRotation(0.0f);
    m_pOutScene->setVisible(false);
    m_pOutScene->setPosition(CCPointZero);
    m_pOutScene->setScale(1.0f);
    m_pOutScene->setRotation(0.0f);
    schedule(schedule_selector(CCTransitionScene::setNewScene), 0);
}

void CCTransitionScene::setNewScene(float dt) {
    CC_UNUSED_PARAM(dt);
    // Unschedules itself first, so the interval-0 selector fires only once.
    unschedule(schedule_selector(CCTransitionScene::setNewScene));
    CCDirector* director = CCDirector::sharedDirector();
    // The director's cleanup setting is recorded before replaceScene, so that cleanup() knows
    // whether to clean the outgoing scene as well.
    m_bIsSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(m_pInScene);
    setTouchDispatch(true);
    // Undoes the hiding done in finish, so the outgoing scene is visible if it is run again later.
    m_pOutScene->setVisible(true);
}

void CCTransitionScene::hideOutShowIn() {
    m_pInScene->setVisible(true);
    m_pOutScene->setVisible(false);
}

// The outgoing scene gets onExitTransitionDidStart only when it was running; a newly created empty
// outgoing scene was never entered. Touches stay off until setNewScene or onExit.
void CCTransitionScene::onEnter() {
    CCScene::onEnter();
    setTouchDispatch(false);
    if (m_pOutScene->isRunning()) m_pOutScene->onExitTransitionDidStart();
    m_pInScene->onEnter();
}

// Pairs with onEnter: the outgoing scene gets its onExit and the incoming one its
// onEnterTransitionDidFinish.
void CCTransitionScene::onExit() {
    CCScene::onExit();
    setTouchDispatch(true);
    if (m_pOutScene->isRunning()) m_pOutScene->onExit();
    m_pInScene->onEnterTransitionDidFinish();
}

void CCTransitionScene::cleanup() {
    CCScene::cleanup();
    // The outgoing scene is cleaned only when the director asked for cleanup at hand-over time.
    if (m_bIsSendCleanupToScene) m_pOutScene->cleanup();
}

// --- fade ---------------------------------------------------------------------------

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene, const ccColor3B& color) {
    CCTransitionFade* t = new CCTransitionFade();
    if (t->initWithDuration(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene) {
    return create(duration, scene, ccBLACK);
}

bool CCTransitionFade::initWithDuration(float t, CCScene* scene, const ccColor3B& color) {
    if (!CCTransitionScene::initWithDuration(t, scene)) return false;
    // Alpha starts at 0, so the colour layer is transparent until the fade in runs.
    m_tColor = ccc4(color.r, color.g, color.b, 0);
    return true;
}

bool CCTransitionFade::initWithDuration(float t, CCScene* scene) { return initWithDuration(t, scene, ccBLACK); }

// The incoming scene starts hidden. The layer at z 2 fades in over the first half, hideOutShowIn
// swaps the scenes behind the opaque colour, and the second half fades the layer out before
// finish. With a duration of 2, the swap happens at 1.
void CCTransitionFade::onEnter() {
    CCTransitionScene::onEnter();
    CCLayerColor* layer = CCLayerColor::create(m_tColor);
    m_pInScene->setVisible(false);
    addChild(layer, 2, kSceneFade);
    CCActionInterval* half = CCFadeIn::create(m_fDuration / 2);
    layer->runAction(CCSequence::create(half, CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
                                        CCFadeOut::create(m_fDuration / 2),
                                        CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)), nullptr));
}

void CCTransitionFade::onExit() {
    CCTransitionScene::onExit();
    removeChildByTag(kSceneFade, false);
}

// --- cross-fade ------------------------------------------------------------------------

CCTransitionCrossFade* CCTransitionCrossFade::create(float t, CCScene* scene) {
    CCTransitionCrossFade* c = new CCTransitionCrossFade();
    if (c->initWithDuration(t, scene)) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

// Does not call the base draw, so neither live scene is visited while the cross-fade runs.
void CCTransitionCrossFade::draw() {
    // Both scenes are shown through the render textures (children).
}

void CCTransitionCrossFade::onEnter() {
    CCTransitionScene::onEnter();
    CCSize size = CCDirector::sharedDirector()->getWinSize();
    CCLayerColor* layer = CCLayerColor::create(ccc4(0, 0, 0, 0));
    // The render textures are window-sized, truncated to whole pixels.
    int w = (int)size.width, h = (int)size.height;
    CCRenderTexture* inTexture = CCRenderTexture::create(w, h);
    CCRenderTexture* outTexture = CCRenderTexture::create(w, h);
    if (!inTexture || !outTexture) {
        // No offscreen target: hand over at once rather than hang.
        CCLog("CCTransitionCrossFade: no render textures; switching without a fade");
        // Without textures the layer only times the transition: after the full duration the scenes
        // swap and finish hands over, with no blend.
        addChild(layer, 2, kSceneFade);
        layer->runAction(CCSequence::create(CCDelayTime::create(m_fDuration),
                                            CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
                                            CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                            nullptr));
        return;
    }
    // Centred anchors and positions make each snapshot cover the window exactly.
    CCPoint centre(size.width / 2, size.height / 2);
    for (CCRenderTexture* rt : {inTexture, outTexture}) {
        rt->getSprite()->setAnchorPoint(CCPoint(0.5f, 0.5f));
        rt->setPosition(centre);
        rt->setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
    // Each scene is rendered once here, so the blend uses still pictures and animation in either
    // scene is not shown during it.
    inTexture->begin();
    m_pInScene->visit();
    inTexture->end();
    outTexture->begin();
    m_pOutScene->visit();
    outTexture->end();

    // The incoming picture is added with additive blending and the outgoing one with alpha
    // blending over it. As the outgoing opacity falls linearly from 255 to 0, the incoming picture
    // shows through; at half the duration each contributes about half.
    ccBlendFunc inBlend = {GL_ONE, GL_ONE};
    ccBlendFunc outBlend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    inTexture->getSprite()->setBlendFunc(inBlend);
    outTexture->getSprite()->setBlendFunc(outBlend);
    // outTexture is added second, so it is drawn over inTexture.
    layer->addChild(inTexture);
    layer->addChild(outTexture);
    inTexture->getSprite()->setOpacity(255);
    outTexture->getSprite()->setOpacity(255);
    outTexture->getSprite()->runAction(
        CCSequence::create(CCFadeTo::create(m_fDuration, 0),
                           CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
                           CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)), nullptr));
    addChild(layer, 2, kSceneFade);
}

void CCTransitionCrossFade::onExit() {
    // Removes the tagged layer, then runs the base hand-over calls.
    removeChildByTag(kSceneFade, false);
    CCTransitionScene::onExit();
}

NS_CC_END
