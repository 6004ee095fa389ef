// The panel manager's transitions: slide, zoom, the four-corner wipe and
// the clouds, the pictures of the screen they work from, and the screen
// shake. Each starts with touch dispatch off and hands the panel back to the
// manager at its end (finalizeShow after a show, the plain hide after a
// hide), then turns touch dispatch on again.
#include <functional>

#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCProgressTimer.h"
#include "CCTouchDispatcher.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/CloudProgress.h"
#include "panels/IBasePanel.h"
#include "panels/ShakingAround.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

// Durations in seconds: slide and zoom, the corner wipe, the clouds, and each of the two scale
// steps of the shake.
const float kPanelMoveTime = 0.3f;
const float kWipeTime = 0.5f;
const float kCloudTime = 1.3f;
const float kShakeScaleTime = 0.15f;

CCSize windowSize() { return CCDirector::sharedDirector()->getWinSize(); }

// Picture-based effect nodes sit here with their anchor at 0.5, 0.5. For example, a 960x640 window
// gives the point (480, 320).
CCPoint windowCentre() {
    const CCSize window = windowSize();
    return CCPoint(window.width / 2, window.height / 2);
}

// A transition's motion with its end. Touch dispatch goes off when it is
// made and back on when it ends, or when it goes without ending (its node
// left the screen mid-way); a node hidden for the transition is shown
// again either way. The end runs once, inside the last step.
class PanelMotion : public CCActionInterval {
public:
    // The result is autoreleased, and running it on a node retains it. keepAlive (the panel) and
    // hiddenMeanwhile stay retained until the action is destroyed, so the panel the end callback
    // captures lives at least that long.
    static PanelMotion* create(CCFiniteTimeAction* motion, CCObject* keepAlive, std::function<void()> end,
                               CCNode* hiddenMeanwhile = nullptr) {
        PanelMotion* action = new PanelMotion(motion, keepAlive, std::move(end), hiddenMeanwhile);
        action->autorelease();
        return action;
    }
    // finish(false) covers an action destroyed before its last step: touches come back on and the
    // hidden node is shown again, but the end callback does not run.
    ~PanelMotion() override {
        finish(false);
        m_pMotion->release();
        CC_SAFE_RELEASE(m_pKeepAlive);
        CC_SAFE_RELEASE(m_pHidden);
        m_pTouches->release();
    }
    // The wrapped motion gets the same target because update drives it directly, not through the
    // action manager.
    void startWithTarget(CCNode* target) override {
        CCActionInterval::startWithTarget(target);
        m_pMotion->startWithTarget(target);
    }
    // time is the fraction from 0 to 1 that CCActionInterval::step passes in. The wrapped motion
    // is advanced first, so the end callback sees the final position, scale or opacity. Any step
    // at or past 1 calls finish, which acts only once.
    void update(float time) override {
        m_pMotion->update(time);
        if (time >= 1.f) finish(true);
    }
    // Stopping also stops the wrapped motion, which the action manager does not know about. The
    // end is left to the last update or the destructor.
    void stop() override {
        m_pMotion->stop();
        CCActionInterval::stop();
    }

private:
    // The duration is copied from the motion, so a 0.3 s spawn of move and fade runs exactly 0.3
    // s. Dispatch goes off here, when the action is made, not when it starts running.
    PanelMotion(CCFiniteTimeAction* motion, CCObject* keepAlive, std::function<void()> end, CCNode* hidden)
        : m_pMotion(motion), m_pKeepAlive(keepAlive), m_pHidden(hidden), m_end(std::move(end)) {
        initWithDuration(motion->getDuration());
        m_pMotion->retain();
        CC_SAFE_RETAIN(m_pKeepAlive);
        CC_SAFE_RETAIN(m_pHidden);
        // The dispatcher outlives a director purged before the action goes.
        m_pTouches = CCDirector::sharedDirector()->getTouchDispatcher();
        m_pTouches->retain();
        m_pTouches->setDispatchEvents(false, false);
    }
    // Both the last update and the destructor call this, hence the m_bFinished guard. The end
    // callback runs while touch dispatch is still off, and dispatch comes back on only after it.
    void finish(bool completed) {
        if (m_bFinished) return;
        m_bFinished = true;
        if (completed && m_end) m_end();
        if (m_pHidden) m_pHidden->setVisible(true);
        m_pTouches->setDispatchEvents(true, false);
    }

    CCFiniteTimeAction* m_pMotion;
    CCObject* m_pKeepAlive;
    CCNode* m_pHidden;
    CCTouchDispatcher* m_pTouches = nullptr;
    std::function<void()> m_end;
    bool m_bFinished = false;
};

// The two actions run side by side, and the spawn lasts as long as the longer one.
CCFiniteTimeAction* together(CCFiniteTimeAction* a, CCFiniteTimeAction* b) {
    return CCSpawn::createWithTwoActions(a, b);
}

}  // namespace

// --- pictures of the screen ----------------------------------------------------------------------------

CCRenderTexture* CUIManager::createSnapshotFromNode(CCNode* node) {
    // The render texture is the window's size in whole points, so a 960.5 wide window gives 960.
    // It is centred on screen so that it can be shown as an effect node. It is cleared to opaque
    // black, so a null node leaves a black picture. The result is autoreleased, or null when no
    // texture can be made.
    const CCSize window = windowSize();
    CCRenderTexture* picture = CCRenderTexture::create((int)window.width, (int)window.height);
    if (!picture) return nullptr;
    picture->getSprite()->setAnchorPoint(CCPoint(0.5f, 0.5f));
    picture->setPosition(windowCentre());
    picture->setAnchorPoint(CCPoint(0.5f, 0.5f));
    picture->beginWithClear(0.f, 0.f, 0.f, 1.f);
    if (node) node->visit();
    picture->end();
    return picture;
}

void CUIManager::updateTexFromCurrentStack() {
    // The old picture is released first, so with no host the snapshot ends up null rather than
    // stale.
    CC_SAFE_RELEASE_NULL(m_pStackSnapshot);
    if (!m_pHost) return;
    m_pStackSnapshot = createSnapshotFromNode(m_pHost);
    // It is retained because createSnapshotFromNode returns an autoreleased texture and the
    // manager keeps this one across frames.
    CC_SAFE_RETAIN(m_pStackSnapshot);
}

CCRenderTexture* CUIManager::ensureStackSnapshot() {
    // A picture is made only when none is kept, and then it is plain black because no node is
    // drawn into it.
    if (!m_pStackSnapshot) {
        m_pStackSnapshot = createSnapshotFromNode(nullptr);
        CC_SAFE_RETAIN(m_pStackSnapshot);
    }
    return m_pStackSnapshot;
}

void CUIManager::addEffectNode(CCNode* node, int tag) {
    // The node is tracked in m_pEffectNodes besides being added under the host with the effect z
    // order and the given tag.
    m_pEffectNodes->addObject(node);
    m_pHost->addChild(node, kEffectZOrder, tag);
}

// The node this transition made goes, not whatever else carries its tag.
void CUIManager::removeEffectNode(CCNode* node) {
    // The retain keeps the node alive while it leaves both the array and its parent, either of
    // which may hold the last reference.
    node->retain();
    m_pEffectNodes->removeObject(node);
    node->removeFromParentAndCleanup(true);
    node->release();
}

// --- shows ------------------------------------------------------------------------------------------------

void CUIManager::startShowTransition(IBasePanel* panel, UIWidget* root, int kind) {
    // Slide and zoom start whenever asked. The wipe and cloud kinds need the host layer and a
    // picture, and fall through when either is missing. An unknown kind also falls through, and
    // the panel is then placed at the origin and finalized straight away.
    switch (kind) {
        case kPanelAnimSlide:
            return showSlideIn(panel, root);
        case kPanelAnimZoom:
            return showZoomIn(panel, root);
        case kPanelAnimWipe:
        case kPanelAnimStackWipe:
            if (m_pHost && showOutInSpecial(panel, root, kind)) return;
            break;
        case kPanelAnimStackClouds:
        case kPanelAnimClouds:
            if (m_pHost && showCloudSpecial(panel)) return;
            break;
        default:
            break;
    }
    // No transition (or no host layer or picture for a picture-based one).
    root->setPosition(CCPointZero);
    finalizeShow(panel);
}

void CUIManager::showSlideIn(IBasePanel* panel, UIWidget* root) {
    // The root starts a quarter window to the left and fully transparent, then moves to the origin
    // while fading in over 0.3 s. For example, a 960 wide window starts it at x = -240.
    root->setPosition(CCPoint(-0.25f * windowSize().width, 0.f));
    // Cascading opacity lets the fade reach every child widget, not only the root.
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(0);
    CCFiniteTimeAction* motion =
        together(CCMoveTo::create(kPanelMoveTime, CCPointZero), CCFadeIn::create(kPanelMoveTime));
    // finalizeShow runs inside the last update, after the motion has set the final position and
    // opacity.
    root->runAction(PanelMotion::create(motion, panel, [this, panel] { finalizeShow(panel); }));
}

void CUIManager::showZoomIn(IBasePanel* panel, UIWidget* root) {
    // With the anchor in the middle, the growth from half size to full size is about the root's
    // centre rather than its corner.
    root->setAnchorPoint(CCPoint(0.5f, 0.5f));
    root->setPosition(CCPointZero);
    root->setScale(0.5f);
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(0);
    CCFiniteTimeAction* motion =
        together(CCScaleTo::create(kPanelMoveTime, 1.f), CCFadeIn::create(kPanelMoveTime));
    root->runAction(PanelMotion::create(motion, panel, [this, panel] { finalizeShow(panel); }));
}

// The new panel is already in place underneath; the picture of the old
// screen opens from the centre until it is gone.
bool CUIManager::showOutInSpecial(IBasePanel* panel, UIWidget* root, int kind) {
    // For a plain wipe, the picture is retaken with the new root hidden, so it shows the screen as
    // it was before. The stack wipe reuses the picture already kept, or a black one when none is
    // kept.
    if (kind == kPanelAnimWipe) {
        root->setVisible(false);
        updateTexFromCurrentStack();
        root->setVisible(true);
    }
    CCRenderTexture* snapshot = ensureStackSnapshot();
    if (!snapshot) return false;
    CCSprite* picture = snapshot->getSprite();
    // Render texture sprites come out upside down, so flipping makes the picture match the screen.
    picture->setFlipY(true);
    // This is a quarter-bar timer changing on both axes around the centre. At 100 percent the
    // whole picture shows; as it runs to 0 the shown part shrinks towards the midpoint, uncovering
    // the new panel from the middle outwards.
    CCProgressTimer* wipe = CCProgressTimer::create(picture);
    wipe->setType(kCCProgressTimerTypeQuartarBar);
    wipe->setMidpoint(CCPoint(0.5f, 0.5f));
    wipe->setBarChangeRate(CCPoint(1.f, 1.f));
    wipe->setPercentage(100.f);
    wipe->setPosition(windowCentre());
    wipe->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The action is set before the timer joins the host; it starts moving once addEffectNode puts
    // the timer under the running host. The end finalizes the panel and then removes the timer.
    wipe->runAction(PanelMotion::create(CCProgressFromTo::create(kWipeTime, 100.f, 0.f), panel, [this, panel, wipe] {
        finalizeShow(panel);
        removeEffectNode(wipe);
    }));
    addEffectNode(wipe, kTagWipeTimer);
    return true;
}

bool CUIManager::showCloudSpecial(IBasePanel* panel) {
    // The sound plays before any check, so it is heard even when this returns false and the panel
    // appears without clouds.
    CSoundMgr::GetInst()->PlayGameSound(E_REPLACE_SCENE_EFFECT);
    CCRenderTexture* snapshot = ensureStackSnapshot();
    // end is the screen with the new panel, which already sits under the host. start is the kept
    // picture of the screen before the show, redrawn at scale 1 into a fresh texture.
    CCRenderTexture* end = createSnapshotFromNode(m_pHost);
    const CCSize window = windowSize();
    CCRenderTexture* start = CCRenderTexture::create((int)window.width, (int)window.height);
    if (!snapshot || !start) return false;
    snapshot->setScale(1.f);
    start->beginWithClear(0.f, 0.f, 0.f, 1.f);
    snapshot->visit();
    start->end();
    CloudProgress* clouds = CloudProgress::create(start, end);
    clouds->setAnchorPoint(CCPoint(0.5f, 0.5f));
    clouds->setPosition(windowCentre());
    // The UI layer is hidden so that only the clouds show. PanelMotion gets the layer as its
    // hidden node and makes it visible again when the clouds end, or when the action goes without
    // ending.
    m_pUILayer->setVisible(false);
    clouds->runAction(PanelMotion::create(CloudProgressFromTo::create(kCloudTime, 0.f, 100.f), panel,
                                          [this, panel, clouds] {
                                              finalizeShow(panel);
                                              removeEffectNode(clouds);
                                          },
                                          m_pUILayer));
    addEffectNode(clouds, kTagCloudsIn);
    return true;
}

// --- hides --------------------------------------------------------------------------------------------------

bool CUIManager::startHideTransition(IBasePanel* panel, int kind) {
    // This returns false when the panel is not shown; then nothing is marked hiding and no action
    // runs. A wipe hide also needs a host and a picture.
    UIWidget* root = shownWidget(panel->GetPanelName());
    if (!root) return false;
    if (kind == kPanelAnimWipe && (!m_pHost || !ensureStackSnapshot())) return false;
    // The panel is marked hiding before the motion starts, so the cover check stops treating it as
    // settled from this frame on.
    shownEntry(panel)->hiding = true;
    // Any kind other than slide and zoom, the wipe included, ends with the cloud hide.
    if (kind == kPanelAnimSlide) hideSlideOut(panel, root);
    else if (kind == kPanelAnimZoom) hideZoomOut(panel, root);
    else hidePanelCloudOut2(panel);
    return true;
}

void CUIManager::hideSlideOut(IBasePanel* panel, UIWidget* root) {
    root->setCascadeOpacityEnabled(true);
    // The root moves half a window to the right of where it stands while it fades out; a 960 wide
    // window moves it by 480.
    CCFiniteTimeAction* motion = together(CCMoveBy::create(kPanelMoveTime, CCPoint(0.5f * windowSize().width, 0.f)),
                                          CCFadeOut::create(kPanelMoveTime));
    // The plain hide runs inside the last step, after the root has fully faded out.
    root->runAction(PanelMotion::create(motion, panel, [this, panel] { hidePanelNormal(panel, true, false); }));
}

void CUIManager::hideZoomOut(IBasePanel* panel, UIWidget* root) {
    root->setAnchorPoint(CCPoint(0.5f, 0.5f));
    root->setPosition(CCPointZero);
    root->setCascadeOpacityEnabled(true);
    // Opacity is reset to 255 so the fade starts from full, whatever value an earlier fade left.
    root->setOpacity(255);
    CCFiniteTimeAction* motion =
        together(CCFadeOut::create(kPanelMoveTime), CCScaleBy::create(kPanelMoveTime, 0.7f));
    root->runAction(PanelMotion::create(motion, panel, [this, panel] { hidePanelNormal(panel, true, false); }));
}

void CUIManager::hidePanelCloudOut2(IBasePanel* panel) {
    // The kept picture is the screen as it was without the panel. The clouds run from a fresh
    // picture of the host, panel included, to that one; if no picture was kept, they run to black.
    CCRenderTexture* without = ensureStackSnapshot();
    CloudProgress* clouds = CloudProgress::create(createSnapshotFromNode(m_pHost), without);
    clouds->setAnchorPoint(CCPoint(0.5f, 0.5f));
    clouds->setPosition(windowCentre());
    clouds->runAction(PanelMotion::create(CloudProgressFromTo::create(kCloudTime, 0.f, 100.f), panel,
                                          [this, panel, clouds] {
                                              hidePanelNormal(panel, true, false);
                                              removeEffectNode(clouds);
                                          },
                                          m_pUILayer));
    addEffectNode(clouds, kTagCloudsOut);
    // The layer is hidden after the clouds are added, and PanelMotion shows it again at the end.
    m_pUILayer->setVisible(false);
}

// --- the screen shake ------------------------------------------------------------------------------------------

void CUIManager::shakeScreen(float duration, float scale, int strength) {
    if (!m_pUILayer) return;
    // The current scale is read first so that the last step returns to it. For example, from 1
    // with scale 1.1 the layer grows to 1.1 in 0.15 s, shakes, then shrinks back to 1 in another
    // 0.15 s.
    const float present = m_pUILayer->getScale();
    CCArray* steps = CCArray::create();
    steps->addObject(CCScaleTo::create(kShakeScaleTime, scale));
    // When ShakingAround cannot be made, the sequence only scales out and back.
    if (ShakingAround* shake = ShakingAround::create(duration, scale, strength)) steps->addObject(shake);
    steps->addObject(CCScaleTo::create(kShakeScaleTime, present));
    // The sequence runs on the UI layer directly rather than through PanelMotion, so touch
    // dispatch stays on during the shake.
    m_pUILayer->runAction(CCSequence::create(steps));
}
