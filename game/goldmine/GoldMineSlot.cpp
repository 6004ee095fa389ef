/*
 * Builds one pit from its layout and switches its marks between empty and held on each server
 * report. While a pit is held, a countdown runs to the end of the holding and a 1-second scheduler
 * tick runs until the truce is over. The rate is worked out again from the holder's level on every
 * report and drives the shown gold and the "full" mark. m_bTicking guards both scheduling and
 * unscheduling, so turnOnCd, the tick, the destructor and releaseResoures can each stop the tick
 * without a second unschedule. Presses on the pit or its mine image light it, and a release passes
 * the pit index to the click target.
 */
#include "goldmine/GoldMineSlot.h"

#include <string>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "data/GKTools.h"
#include "data/player/PlayerCore.h"
#include "goldmine/GoldMan2.h"
#include "helpers/CCDTimeUtil.h"
#include "layout/LayoutWidget.h"
#include "layout/LayoutWidgets.h"
#include "widgets/UIImageView.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

}  // namespace

const char* const GoldMineSlot::kLayout = "panel/mine_panel.json";

GoldMineSlot* GoldMineSlot::create() { return createLayoutWidget<GoldMineSlot>(); }

GoldMineSlot* GoldMineSlot::createInst(EN_Goldmine_type type, int index, int page) {
    GoldMineSlot* slot = buildLayoutWidget<GoldMineSlot>(kLayout);
    if (slot) slot->initFields(type, index, page);
    return slot;
}

// Unschedules the tick so the scheduler no longer calls onTicTacUpdate on a destroyed pit.
GoldMineSlot::~GoldMineSlot() { stopTick(); }

void GoldMineSlot::initFields(EN_Goldmine_type type, int index, int page) {
    m_eType = type;
    m_nIndex = index;
    m_nPage = page;
    m_nTruceSeconds = goldmineTruceSeconds(type);
    m_pQuan = findLayoutWidget<UIWidget>(this, "quan_ico", kLayout);
    m_pOccupy = findLayoutWidget<UIWidget>(this, "occupy_btn", kLayout);
    m_pRetreat = findLayoutWidget<UIWidget>(this, "retreat_btn", kLayout);
    m_pMianzhan = findLayoutWidget<UIWidget>(this, "mianzhan_ico", kLayout);
    m_pFull = findLayoutWidget<UIWidget>(this, "full_ico", kLayout);
    m_pZhan = findLayoutWidget<UIWidget>(this, "zhan_ico", kLayout);
    m_pTimeBg = findLayoutWidget<UIWidget>(this, "time_bg_ico", kLayout);
    m_pMine = findLayoutWidget<UIImageView>(this, "mine_ico", kLayout);
    // Every mark starts hidden; updateSlotStatus shows those a report calls for.
    for (UIWidget* w : {m_pFull, m_pQuan, m_pRetreat, m_pOccupy, m_pMianzhan, m_pZhan, m_pTimeBg}) goldmineShow(w, false);
    if (m_pMine) {
        // Types 2 to 5 pick their own picture, any other value goldmine1.png: type 3 loads
        // goldmine3.png.
        const int picture = type >= 2 && type <= 5 ? type : 1;
        m_pMine->setTexture(("uires/ui_3rd/common/function/goldmine/goldmine" + std::to_string(picture) + ".png").c_str());
        m_pMine->setTouchEnable(true);
        // Both the image and the pit report releases to onRelease, so a click on either reaches
        // the click target.
        m_pMine->addReleaseEvent(this, coco_releaseselector(GoldMineSlot::onRelease));
    }
    setTouchEnable(true);
    addPushDownEvent(this, coco_pushselector(GoldMineSlot::onPushDown));
    addReleaseEvent(this, coco_releaseselector(GoldMineSlot::onRelease));
    addCancelEvent(this, coco_cancelselector(GoldMineSlot::onCancel));
}

void GoldMineSlot::updateSlotStatus(ST_OccupyInfo* info) {
    if (!info) return;
    m_rate = goldmineRate(m_eType, info->owner_level);
    // An owner uid of 1 or more counts as held; -1 (no holder) and 0 take the empty branch.
    if (info->owner >= 1) {
        // A pit that was free when last seen loses its "occupy" mark.
        goldmineShow(m_pOccupy, false);
        goldmineShow(m_pZhan, info->owner == PlayerCore::getPlayerUID());
        goldmineShow(m_pTimeBg, true);
        goldmineShow(m_pMianzhan, true);
        m_bNoWar = true;
        // The holding's start time and reported output feed both the countdown and the tick.
        turnOnCd(info->timer, info->output, true);
        return;
    }
    goldmineShow(m_pRetreat, false);
    goldmineShow(m_pOccupy, true);
    goldmineShow(m_pZhan, false);
    goldmineShow(m_pFull, false);
    goldmineShow(m_pMianzhan, false);
    m_bNoWar = false;
    turnOnCd(0, 0, false);
    goldmineShow(m_pTimeBg, false);
}

void GoldMineSlot::turnOnCd(int start, int output, bool on) {
    if (!on) {
        if (m_pCountdown) {
            m_pCountdown->destroy();
            m_pCountdown = nullptr;
        }
        goldmineShow(m_pMianzhan, false);
        m_bNoWar = false;
        stopTick();
        return;
    }
    // Reuses the existing countdown on a repeated report; it is given the holding's remaining
    // seconds, negative once the holding is over, at font size 23.
    m_pCountdown = goldmineCountdown(m_pCountdown, m_pTimeBg, goldmineHoldingLeft(start), 23, this,
                                     callfunc_selector(GoldMineSlot::onTimesOut));
    m_nStart = start;
    m_nOutput = output;
    // Scheduling only when not already ticking keeps one tick per pit across repeated reports.
    if (!m_bTicking) {
        scheduler()->scheduleSelector(schedule_selector(GoldMineSlot::onTicTacUpdate), this, 1.0f, false);
        m_bTicking = true;
    }
    // Runs a tick at once so the no-war state and the shown gold are current without waiting the
    // first second.
    onTicTacUpdate(0.f);
}

void GoldMineSlot::onTicTacUpdate(float) {
    const int elapsed = GK_TOOLS::GetCurrentTime() - m_nStart;
    // With 600 truce seconds, the no-war mark goes and the tick stops at elapsed 600; the rest of
    // this tick still updates the gold once more.
    if (elapsed >= m_nTruceSeconds) {
        goldmineShow(m_pMianzhan, false);
        m_bNoWar = false;
        stopTick();
    }
    const int uncapped = goldmineGatheredUncapped(m_rate, m_nStart, m_nOutput);
    const bool over = uncapped > m_rate.cap;
    m_nShownOutput = over ? m_rate.cap : uncapped;
    // full_ico is shown on the tick that first passes the cap: cap 5000 and 5200 uncapped shows
    // 5000 and the mark, and later ticks over the cap do not show it again.
    if (over && !m_bCapReached) goldmineShow(m_pFull, true);
    m_bCapReached = over;
}

void GoldMineSlot::stopTick() {
    if (!m_bTicking) return;
    scheduler()->unscheduleSelector(schedule_selector(GoldMineSlot::onTicTacUpdate), this);
    m_bTicking = false;
}

// The pit's page is fetched again when the holding's countdown ends, with no reply callback.
void GoldMineSlot::onTimesOut() { GoldMan2::GetInst()->retrieveGoldUserInfo(m_nPage, nullptr, nullptr); }

void GoldMineSlot::light(float level) {
    // The same level on red, green and blue; kPressLight marks a pressed or selected pit and 0
    // clears it.
    if (m_pMine) m_pMine->setAmbientLight(level, level, level);
}

void GoldMineSlot::setSelected(bool selected) { light(selected ? kPressLight : 0.f); }

void GoldMineSlot::onPushDown(CCObject*) { light(kPressLight); }

void GoldMineSlot::onCancel(CCObject*) { light(0.f); }

void GoldMineSlot::onRelease(CCObject*) {
    light(0.f);
    // The click goes out only when both target and selector were set, with this pit's index.
    if (m_pClickTarget && m_pClick) (m_pClickTarget->*m_pClick)(m_nIndex);
}

void GoldMineSlot::addClickCallback(CCObject* target, SEL_GoldMineSlotClick callback) {
    m_pClickTarget = target;
    m_pClick = callback;
}

void GoldMineSlot::releaseResoures() {
    // The tick is stopped before the base class releases the widgets.
    stopTick();
    m_pCountdown = nullptr;   // goes with the drawing node
    UIPanel::releaseResoures();
}
