/*
 * Drives the loading indicator singleton. playAction turns touch dispatch off and schedules a
 * single onCreate, delayed by kDelay or not. onCreate builds the dimmed overlay and the turning
 * spinner once, and puts the overlay into the top view. stopAction cancels a pending creation,
 * drops both pointers before removing the overlay, and turns touch dispatch back on. Each
 * setDispatchEvents call takes or gives back one count of the lock, so playAction and stopAction
 * calls must come in pairs.
 */
#include "helpers/CLoadingAction.h"

#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLayer.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "CCTouchDispatcher.h"
#include "helpers/TopView.h"
#include "widgets/UIImageRenderer.h"
#include "widgets/UIImageView.h"

NS_CC_EXT_BEGIN

const char* const CLoadingAction::kSpinnerImage = "uires/ui_3rd/common/image/loading.png";

namespace {
const GLubyte kDimmerAlpha = 110;
const float kSpinnerScale = 0.3f;
const float kTurnSeconds = 1.f;
}  // namespace

CLoadingAction* CLoadingAction::getInst() {
    // The singleton is created on the first call and never deleted.
    static CLoadingAction* instance = new CLoadingAction();
    return instance;
}

void CLoadingAction::playAction(bool delayed) {
    CCDirector* director = CCDirector::sharedDirector();
    director->getTouchDispatcher()->setDispatchEvents(false, true);
    CCScheduler* scheduler = director->getScheduler();
    // A second playAction replaces the pending creation rather than adding another.
    scheduler->unscheduleSelector(schedule_selector(CLoadingAction::onCreate), this);
    // A repeat of 0 runs onCreate once, after the chosen delay.
    scheduler->scheduleSelector(schedule_selector(CLoadingAction::onCreate), this, 0.f, 0, delayed ? kDelay : 0.f,
                                false);
}

void CLoadingAction::onCreate(float dt) {
    CC_UNUSED_PARAM(dt);
    createSpinning();
}

// The overlay covers the window from the top view's centre; the spinner
// turns once a second at the window's centre.
void CLoadingAction::createSpinning() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    // The overlay is reused while the pointer is set; stopAction clears it so that the next show
    // builds a new one.
    if (!m_pOverlay) {
        m_pOverlay = UIPanel::create();
        m_pOverlay->setName("loading");
        m_pOverlay->setSize(win);
        m_pOverlay->setPosition(CCPoint(-win.width / 2, -win.height / 2));
        // Black at kDimmerAlpha, sized to the window and placed at z-order 1 in the overlay's
        // container.
        CCLayerColor* dimmer = CCLayerColor::create(ccc4(0, 0, 0, kDimmerAlpha), win.width, win.height);
        dimmer->setPosition(CCPoint(0, 0));
        m_pOverlay->getContainerNode()->addChild(dimmer, 1);
    }
    if (!m_pSpinner) {
        UIImageView* spinner = UIImageView::create();
        // Without the image, the spinner stays an empty image view, so only the dimming shows.
        if (UIImageRenderer::exists(kSpinnerImage, UI_TEX_TYPE_LOCAL)) {
            spinner->setTexture(kSpinnerImage, UI_TEX_TYPE_LOCAL);
        } else {
            CCLog("loading spinner: %s not found; the window is dimmed without it", kSpinnerImage);
        }
        spinner->setScale(kSpinnerScale);
        spinner->setAnchorPoint(CCPoint(0.5f, 0.5f));
        spinner->setPosition(CCPoint(win.width / 2, win.height / 2));
        m_pOverlay->addChild(spinner);
        // One full turn every kTurnSeconds, repeated until the overlay is removed.
        spinner->runAction(CCRepeatForever::create(CCRotateBy::create(kTurnSeconds, 360)));
        m_pSpinner = spinner;
    }
    // The parent check keeps a repeated creation from adding the overlay to the top view twice.
    if (!m_pOverlay->getWidgetParent()) uiGetTopViewHost()->addToTopView(m_pOverlay);
}

void CLoadingAction::stopAction() {
    CCDirector* director = CCDirector::sharedDirector();
    director->getScheduler()->unscheduleSelector(schedule_selector(CLoadingAction::onCreate), this);
    if (m_pOverlay) {
        UIPanel* overlay = m_pOverlay;
        // Both pointers are cleared before the removal, so nothing keeps pointing at the removed
        // overlay.
        m_pOverlay = nullptr;
        m_pSpinner = nullptr;
        overlay->removeFromParentAndCleanup(true);
    }
    // Dispatch is given back whether the overlay was shown, still pending or never requested.
    director->getTouchDispatcher()->setDispatchEvents(true, true);
}

NS_CC_EXT_END
