/*
 * Shows three logos on a white layer, then hands over to the next scene. init builds one action
 * sequence per logo from the delay, fade and hold constants. The third sequence ends in exitScene,
 * which asks the factory set by setNextSceneFactory for the following scene and cross-fades to it.
 * sm_gpPreLogin is set by create and cleared by exitScene.
 */
#include "app/LogoScene.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLayer.h"
#include "CCLog.h"
#include "CCSprite.h"
#include "CCTransition.h"

USING_NS_CC;

CPreLoginScene* sm_gpPreLogin = nullptr;

const char* const CPreLoginScene::kLogoFiles[3] = {
    "uires/ui_3rd/logo/logo0.png",
    "uires/ui_3rd/logo/logo1.png",
    "uires/ui_3rd/logo/logo2.png",
};
// Each logo lasts 0.5 + 1.5 + 0.5 = 2.5 s after its delay, so logo 0 shows from 0.5 to 3.0 s, logo
// 1 from 3.0 to 5.5 s and logo 2 from 6.0 to 8.5 s, never two at once.
const float CPreLoginScene::kLogoDelays[3] = {0.5f, 3.0f, 6.0f};

namespace {
// Function-local, so the factory exists on first use whether setNextSceneFactory or exitScene runs
// first; an empty function means no factory.
CPreLoginScene::SceneFactory& nextSceneFactory() {
    static CPreLoginScene::SceneFactory factory;
    return factory;
}
}  // namespace

void CPreLoginScene::setNextSceneFactory(SceneFactory factory) { nextSceneFactory() = std::move(factory); }

CPreLoginScene* CPreLoginScene::create() {
    CPreLoginScene* scene = new CPreLoginScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    sm_gpPreLogin = scene;
    return scene;
}

bool CPreLoginScene::init() {
    if (!CCScene::init()) return false;
    CCSize win = CCDirector::sharedDirector()->getWinSize();
    setContentSize(win);
    CCLayerColor* layer = CCLayerColor::create(ccc4(255, 255, 255, 255));
    layer->setColor(ccWHITE);
    layer->setContentSize(win);
    addChild(layer);

    CCPoint centre(win.width / 2, win.height / 2);
    for (int i = 0; i < 3; ++i) {
        // delay, fade in 0.5 s, hold 1.5 s, fade out 0.5 s; the last one
        // then leaves the scene (8.5 s after the start).
        CCArray* steps = CCArray::create();
        steps->addObject(CCDelayTime::create(kLogoDelays[i]));
        steps->addObject(CCFadeIn::create(kFadeTime));
        steps->addObject(CCDelayTime::create(kHoldTime));
        steps->addObject(CCFadeOut::create(kFadeTime));
        if (i == 2) steps->addObject(CCCallFunc::create(this, callfunc_selector(CPreLoginScene::exitScene)));
        CCSprite* logo = CCSprite::create(kLogoFiles[i]);
        // A missing first or second logo only leaves its time slot blank; only the third carries
        // the call that ends the scene.
        if (logo) {
            logo->setPosition(centre);
            logo->setVisible(true);
            // Opacity 0 keeps the logo hidden during its delay, until the fade-in starts.
            logo->setOpacity(0);
            layer->addChild(logo);
            logo->runAction(CCSequence::create(steps));
        } else if (i == 2) {
            // A missing picture must not keep the player on the logos: the
            // same timeline runs on the layer (its fades act on nothing seen).
            CCLog("CPreLoginScene: logo %s missing; the scene still ends on time", kLogoFiles[i]);
            CCArray* timeline = CCArray::create();
            // For i == 2 this is 6.0 + 0.5 + 1.5 + 0.5 = 8.5 s, the moment the third logo's own
            // sequence would have called exitScene.
            timeline->addObject(CCDelayTime::create(kLogoDelays[i] + kFadeTime + kHoldTime + kFadeTime));
            timeline->addObject(CCCallFunc::create(this, callfunc_selector(CPreLoginScene::exitScene)));
            runAction(CCSequence::create(timeline));
        }
    }
    return true;
}

void CPreLoginScene::exitScene() {
    // With no factory, or a factory that returns null, an empty scene follows, so the director is
    // still given a scene to replace this one.
    CCScene* next = nextSceneFactory() ? nextSceneFactory()() : nullptr;
    if (!next) next = CCScene::create();
    CCDirector* director = CCDirector::sharedDirector();
    CCTransitionCrossFade* fade = CCTransitionCrossFade::create(kCrossFadeTime, next);
    // When the transition cannot be made, the next scene replaces this one directly.
    director->replaceScene(fade ? static_cast<CCScene*>(fade) : next);
    sm_gpPreLogin = nullptr;
}
