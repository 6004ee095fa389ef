/*
 * Drives one overview card. bindFields finds the layout's widgets and wires its buttons,
 * setGoldmineType picks the pictures, and updateGoldMineState recomputes the hourly rate and
 * switches between the free-pit look and the held look. In the held look, startTimerShow runs a
 * holding countdown in the third info label plus a one-second scheduler tick that redraws the
 * gathered gold from the stored start time and output. Turning the countdown off, releasing the
 * card or destroying it stops the tick. Every button ends in click, which hands the button kind
 * and the card's type to the delegate.
 */
#include "goldmine/GoldmineCard.h"

#include <string>

#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "goldmine/GoldMan2.h"
#include "goldmine/GoldmineData.h"
#include "helpers/CCDTimeUtil.h"
#include "layout/LayoutWidget.h"
#include "layout/LayoutWidgets.h"
#include "panels/CSoundMgr.h"
#include "panels/Snd.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

// Yellow for the hourly rate, the free-pit count and the gathered gold.
const ccColor3B kNumberColour = {255, 255, 0};
const char* const kMinePicture = "uires/ui_3rd/common/function/goldmine/goldmine%d.png";
const char* const kMineTitle = "uires/ui_3rd/common/font/goldmine%d_name.png";

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

// Fills the pattern's %d with n, so type 3 gives the goldmine3.png path. snprintf cuts anything
// past 127 characters instead of writing past the buffer.
std::string withNumber(const char* pattern, int n) {
    char path[128];
    snprintf(path, sizeof path, pattern, n);
    return path;
}

}  // namespace

const char* const GoldmineCard::kLayout = "panel/goldmine_card_panel.json";

GoldmineCard* GoldmineCard::create() { return createLayoutWidget<GoldmineCard>(); }

// createOne: in GoldMineViewPanel.cpp.
GoldmineCard* GoldmineCard::createFor(GoldmineCardDelegate* panel) {
    // A failed build returns null before any field is set; otherwise the delegate is stored and
    // then the widgets are bound.
    GoldmineCard* card = buildLayoutWidget<GoldmineCard>(kLayout);
    if (!card) return nullptr;
    card->m_pPanel = panel;
    card->bindFields();
    return card;
}

// Unschedules the per-second tick if it still runs, so the scheduler stops calling onSelfUpdate on
// this card.
GoldmineCard::~GoldmineCard() { stopUpdate(); }

UIWidget* GoldmineCard::widget(const char* name) { return getChildByName(name); }

void GoldmineCard::bindFields() {
    m_pBg = findLayoutWidget<UIWidget>(this, "goldmain_bg_img", kLayout);
    m_pIcon = findLayoutWidget<UIImageView>(this, "goldmine_ico", kLayout);
    m_pTitle = findLayoutWidget<UIImageView>(this, "goldmine_title", kLayout);
    m_pRetreatBtn = findLayoutWidget<UIWidget>(this, "retreat_btn", kLayout);
    m_pDespoilBtn = findLayoutWidget<UIWidget>(this, "despoil_btn", kLayout);
    m_pCaptureBtn = findLayoutWidget<UIWidget>(this, "capture_btn", kLayout);
    m_pLookBtn = findLayoutWidget<UIWidget>(this, "look_btn", kLayout);
    m_pZhan = findLayoutWidget<UIWidget>(this, "zhan_ico", kLayout);
    m_pNum1 = findLayoutWidget<UILabel>(this, "goldmine_num_1_tx", kLayout);
    m_pNum2 = findLayoutWidget<UILabel>(this, "goldmine_num_2_tx", kLayout);
    m_pInfo1 = findLayoutWidget<UILabel>(this, "goldmine_info_1_tx", kLayout);
    m_pInfo2 = findLayoutWidget<UILabel>(this, "goldmine_info_2_tx", kLayout);
    m_pInfo3 = findLayoutWidget<UILabel>(this, "goldmine_info_3_tx", kLayout);

    // Each row wires one widget, and widgets the layout lacks are skipped. The three action
    // buttons get the open sound through Snd when they are UIButtons, while the inspect widgets
    // play it in onInspect. zhan_ico and the background are made touchable so that tapping them
    // also inspects.
    struct Event {
        UIWidget* widget;
        SEL_ReleaseEvent handler;
        bool sounding;   // a button with its own sound
        bool touchable;  // made touchable here
    };
    const Event events[] = {
        {m_pCaptureBtn, coco_releaseselector(GoldmineCard::onCapture), true, false},
        {m_pDespoilBtn, coco_releaseselector(GoldmineCard::onDespoil), true, false},
        {m_pRetreatBtn, coco_releaseselector(GoldmineCard::onRetreat), true, false},
        {m_pIcon, coco_releaseselector(GoldmineCard::onInspect), false, false},
        {m_pTitle, coco_releaseselector(GoldmineCard::onInspect), false, false},
        {m_pLookBtn, coco_releaseselector(GoldmineCard::onInspect), false, false},
        {m_pZhan, coco_releaseselector(GoldmineCard::onInspect), false, true},
        {m_pBg, coco_releaseselector(GoldmineCard::onInspect), false, true},
    };
    for (const Event& e : events) {
        if (!e.widget) continue;
        if (e.touchable) e.widget->setTouchEnable(true);
        e.widget->addReleaseEvent(this, e.handler);
        if (e.sounding) {
            if (auto* button = dynamic_cast<UIButton*>(e.widget)) Snd::addSoundIdToButton(button, E_OPENFUN_EFFECT);
        }
    }
}

void GoldmineCard::setGoldmineType(EN_Goldmine_type type) {
    // With the same type nothing is reloaded, so repeated refreshes leave the textures and the
    // icon's anchor alone.
    if (type == m_nType) return;
    m_nType = type;
    if (m_pIcon) {
        m_pIcon->setTexture(withNumber(kMinePicture, type).c_str());
        m_pIcon->setAnchorPoint(CCPoint(0.7f, 0.1f));
    }
    if (m_pTitle) m_pTitle->setTexture(withNumber(kMineTitle, type).c_str());
}

// Types 1 to 4 each match the page of their own number, and type 5 covers pages 5 to 10. For
// example, heldPage 7 marks only the type-5 card held, heldPage 0 marks none, and a card still at
// type 0 is never held.
bool GoldmineCard::isHeldType(int heldPage) const {
    if (m_nType >= 1 && m_nType <= 4) return heldPage == m_nType;
    if (m_nType == 5) return heldPage >= 5 && heldPage <= 10;
    return false;
}

void GoldmineCard::updateRateInfo() {
    // The rate depends only on type and player level, so it is recomputed from the current level
    // on every state update.
    m_rate = goldmineRate(static_cast<EN_Goldmine_type>(m_nType), PlayerCore::getPlayerLevel());
    goldmineShowNumber(m_pNum1, m_rate.hourly, kNumberColour);
    if (m_rate.perSecond == 0.f) CCLog("No NO NO ");
}

void GoldmineCard::updateGoldMineState(int heldPage) {
    updateRateInfo();
    if (isHeldType(heldPage)) {
        goldmineShow(m_pRetreatBtn, true);
        goldmineShow(m_pCaptureBtn, false);
        goldmineShow(m_pDespoilBtn, false);
        goldmineShow(m_pZhan, true);
        if (m_pInfo2) m_pInfo2->setText(getLocalStringValue("E_STR_GOLDMINE_LEIJI_GOLD_NAME"));
        goldmineShow(m_pInfo3, true);
        const SGoldmineInfo* record = PlayerCore::getGoldMineInfo();
        // The pit is looked up on the held page only when the record names a position above 0. A
        // missing pit turns the countdown off and leaves the number as it was.
        const ST_OccupyInfo* pit = record && record->occupying_pos > 0
                                       ? CGoldmineData::GetInst()->getOccupyInfo(heldPage, record->occupying_pos)
                                       : nullptr;
        if (pit) {
            startTimerShow(pit->timer, pit->output, true);
            // Draws the gathered gold at once instead of waiting for the first one-second tick.
            updateCurrentOutput(pit->timer, pit->output);
        } else {
            startTimerShow(0, 0, false);
        }
        return;
    }
    // Ends any countdown and tick left from an earlier held state.
    startTimerShow(0, 0, false);
    goldmineShow(m_pRetreatBtn, false);
    goldmineShow(m_pCaptureBtn, true);
    goldmineShow(m_pDespoilBtn, true);
    goldmineShow(m_pZhan, false);
    if (m_pInfo2) m_pInfo2->setText(getLocalStringValue("E_STR_GOLDMINE_LEFT_MINE_NAME"));
    goldmineShow(m_pInfo3, false);
    const ST_GoldMineTypeInfo lefts = GoldMan2::GetInst()->GetGoldMineTypeInfo();
    // Types 1 to 4 read free-pit counts 0 to 3, and any other type reads index 4.
    const int typeIndex = m_nType >= 1 && m_nType <= 4 ? m_nType - 1 : 4;
    goldmineShowNumber(m_pNum2, lefts[typeIndex], kNumberColour);
}

void GoldmineCard::startTimerShow(int start, int output, bool on) {
    m_nStart = start;
    m_nOutput = output;
    if (!on) {
        if (m_pCountdown) {
            m_pCountdown->destroy();
            m_pCountdown = nullptr;
        }
        goldmineShow(m_pInfo3, false);
        stopUpdate();
        return;
    }
    // The countdown is made once and then reused. Only a new one gets its offset and
    // right-anchored label, so repeated calls do not shift it again.
    const bool made = !m_pCountdown;
    m_pCountdown = goldmineCountdown(m_pCountdown, m_pInfo3, goldmineHoldingLeft(start), 18, this,
                                     callfunc_selector(GoldmineCard::onCardTimeOut));
    if (made && m_pCountdown) {
        m_pCountdown->setUtilPos(CCPoint(50.f, 0.f));
        if (m_pCountdown->getLabel()) m_pCountdown->getLabel()->setAnchorPoint(CCPoint(1.f, 0.5f));
    }
    goldmineShow(m_pInfo3, true);
    // m_bUpdating keeps the one-second tick scheduled only once, however often the countdown
    // restarts; stopUpdate clears it.
    if (!m_bUpdating) {
        scheduler()->scheduleSelector(schedule_selector(GoldmineCard::onSelfUpdate), this, 1.0f, false);
        m_bUpdating = true;
    }
}

void GoldmineCard::updateCurrentOutput(int start, int output) {
    goldmineShowNumber(m_pNum2, goldmineGathered(m_rate, start, output), kNumberColour);
}

void GoldmineCard::onSelfUpdate(float) { updateCurrentOutput(m_nStart, m_nOutput); }

void GoldmineCard::stopUpdate() {
    if (!m_bUpdating) return;
    scheduler()->unscheduleSelector(schedule_selector(GoldmineCard::onSelfUpdate), this);
    m_bUpdating = false;
}

// When the holding's countdown ends, asks the controller to re-fetch the first page of the card's
// type, with no callbacks.
void GoldmineCard::onCardTimeOut() {
    GoldMan2::GetInst()->retrieveGoldUserInfo(getFirstPageIDFromType(static_cast<EN_Goldmine_type>(m_nType)), nullptr,
                                              nullptr);
}

void GoldmineCard::releaseResoures() {
    // Stops the tick before the base class releases the widgets its redraw writes into.
    stopUpdate();
    m_pCountdown = nullptr;   // goes with the drawing node
    UIPanel::releaseResoures();
}

void GoldmineCard::click(GoldmineButtonType::ButtonType kind) {
    if (m_pPanel) m_pPanel->clickFuncButton(kind, static_cast<EN_Goldmine_type>(m_nType));
}

void GoldmineCard::onCapture(CCObject*) { click(GoldmineButtonType::kCapture); }
void GoldmineCard::onDespoil(CCObject*) { click(GoldmineButtonType::kRob); }
void GoldmineCard::onRetreat(CCObject*) { click(GoldmineButtonType::kRetreat); }

void GoldmineCard::onInspect(CCObject*) {
    // The inspect widgets were given no button sound in bindFields, so the sound plays here before
    // the delegate is asked.
    CSoundMgr::GetInst()->PlayGameSound(E_OPENFUN_EFFECT);
    click(GoldmineButtonType::kInspect);
}
