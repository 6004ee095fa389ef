/*
 * Builds the right-bottom frame from its layout and binds the campaign button to a handler the
 * owner sets. For players at or below the "BattleGuide" level it loops an arrow bounce: each
 * bounce's last action calls _ShowEffect again. releaseResoures stops that loop and clears the
 * borrowed pointers before the base release.
 */
#include "city/RightBottomFrame.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/cfg/SoundIds.h"
#include "data/player/PlayerCore.h"
#include "layout/LayoutWidget.h"
#include "layout/LayoutWidgets.h"
#include "panels/Snd.h"
#include "widgets/UIButton.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

// How far, in points, the arrow rises while fading in; it drops back by the same amount.
const float kRise = 100.f;

}  // namespace

const char* const CRightBottomFrame::kLayout = "panel/mainscene_right_btn_panel.json";
const char* const CRightBottomFrame::kWidgetName = "RightBottomFrame";

CRightBottomFrame* CRightBottomFrame::create() { return createLayoutWidget<CRightBottomFrame>(); }

CRightBottomFrame* CRightBottomFrame::createInst() {
    // The tree is bound before the frame is named; when the layout fails nothing is bound.
    CRightBottomFrame* frame = buildLayoutWidget<CRightBottomFrame>(kLayout);
    if (!frame) return nullptr;
    frame->bind();
    frame->setName(kWidgetName);
    return frame;
}

void CRightBottomFrame::bind() {
    m_pDuplicateBtn = findLayoutWidget<UIButton>(this, "zhandou_btn", kLayout);
    // Without the button the arrow is never looked up, so it stays null and _ShowEffect does
    // nothing.
    if (!m_pDuplicateBtn) return;
    m_pDuplicateBtn->selectEffect(1);
    m_pDuplicateBtn->addReleaseEvent(this, coco_releaseselector(CRightBottomFrame::onClickDuplicate));
    Snd::addSoundIdToButton(m_pDuplicateBtn, E_CHICK_EFFECT);
    m_pArrow = findLayoutWidget<UIWidget>(m_pDuplicateBtn, "arrow_ico", kLayout);
    // A missing "BattleGuide" setting reads -1, so any level of 0 or more skips the bounce.
    if (m_pArrow && PlayerCore::getPlayerLevel() <= getGlobalIntValue("BattleGuide", -1)) _ShowEffect();
}

void CRightBottomFrame::onClickDuplicate(CCObject*) {
    if (m_onDuplicate) m_onDuplicate();
}

void CRightBottomFrame::_ShowEffect() {
    if (!m_pArrow) return;
    // Clears a running sequence so that an outside call does not start a second chained loop.
    m_pArrow->stopAllActions();
    float pause = 1.f;
    // With m_nBounce starting at 1, the first and second calls raise it to 2 and 3 with a 1 s
    // pause each. The third call takes a 3 to 5 s pause and resets it to 1, and the cycle repeats.
    if (m_nBounce < 3) {
        ++m_nBounce;
    } else {
        pause = static_cast<float>(GK_TOOLS::Rand(3, 5));
        m_nBounce = 1;
    }
    // Fades in while rising over 0.3 s, holds for 1 s, then vanishes and drops back within 0.01 s
    // each, waits the pause and calls itself.
    m_pArrow->runAction(CCSequence::create(
        CCSpawn::createWithTwoActions(CCFadeIn::create(0.3f), CCMoveBy::create(0.3f, CCPoint(0.f, kRise))),
        CCDelayTime::create(1.f), CCFadeOut::create(0.01f), CCMoveBy::create(0.01f, CCPoint(0.f, -kRise)),
        CCDelayTime::create(pause), CCCallFunc::create(this, callfunc_selector(CRightBottomFrame::_ShowEffect)),
        nullptr));
}

void CRightBottomFrame::releaseResoures() {
    // The actions are stopped before the pointer is cleared, so the queued call cannot re-enter
    // after release.
    if (m_pArrow) m_pArrow->stopAllActions();
    m_pArrow = nullptr;
    m_pDuplicateBtn = nullptr;
    UIPanel::releaseResoures();
}
