/*
 * Builds one page of the mine: a layout whose background holds kGoldMinePitCount pit slots placed
 * from position data, two corner panels, and labels for level band, district and the number from
 * getOccFreeLeftTime. A slot click reaches onClickSlot, which first calls the target set by
 * addClickChain with the index, then highlights only that slot. updateFieldStatus redraws each
 * slot from CGoldmineData for this page. isSlotNoWar and deselectAll serve the panel that owns the
 * pages.
 */
#include "goldmine/GoldMineField.h"

#include <string>

#include "CCDirector.h"
#include "CCLog.h"
#include "core/util/SafeFormat.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/cfg/StageCfg.h"
#include "goldmine/GoldmineApi.h"
#include "goldmine/GoldmineData.h"
#include "layout/LayoutWidget.h"
#include "layout/LayoutWidgets.h"
#include "panels/CSoundMgr.h"
#include "widgets/UILabel.h"

USING_NS_CC;
using namespace cocos2d::extension;

std::string goldmineFieldLevelText(int level) {
    // Level 70 and up share one label. Below that, a band of 30 reads "Lv30-Lv39".
    if (level >= 70) return "Lv70+";
    const int band = goldmineLevelBand(level);
    return "Lv" + std::to_string(band) + "-Lv" + std::to_string(band + 9);
}

const char* const GoldMineField::kLayout = "panel/goldmine_inside_bg_panel.json";

// create makes a bare field without pits; only createInst runs initFields.
GoldMineField* GoldMineField::create() { return createLayoutWidget<GoldMineField>(); }

GoldMineField* GoldMineField::createInst(int page) {
    GoldMineField* field = buildLayoutWidget<GoldMineField>(kLayout);
    if (field) field->initFields(page);
    return field;
}

void GoldMineField::initFields(int page) {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    setClippingEnable(true);
    setSize(CCSize(win.width + 2.f, win.height));
    m_nPage = page;
    m_eType = getGoldMineTypeFromPageID(page);
    m_pBg = findLayoutWidget<UIWidget>(this, "goldmine_bg_img", kLayout);
    m_pLeftTop = findLayoutWidget<UIWidget>(this, "lefttop_panel", kLayout);
    m_pRightTop = findLayoutWidget<UIWidget>(this, "rigthtop_panel", kLayout);
    m_pLevel = findLayoutWidget<UILabel>(this, "lv_tx", kLayout);
    m_pDistrict = findLayoutWidget<UILabel>(this, "district_label", kLayout);
    m_pNumber = findLayoutWidget<UILabel>(this, "number_tx", kLayout);
    if (m_pLeftTop) {
        const CCSize size = m_pLeftTop->getContentSize();
        // The corner panels are placed from the centre, 4 px in from the top-left and top-right
        // corners.
        m_pLeftTop->setPosition(CCPoint(-win.width / 2 + 4.f, win.height / 2 - size.height - 4.f));
    }
    if (m_pRightTop) {
        const CCSize size = m_pRightTop->getContentSize();
        m_pRightTop->setPosition(CCPoint(win.width / 2 - size.width - 4.f, win.height / 2 - size.height - 4.f));
    }
    for (int i = 0; i < kGoldMinePitCount; ++i) {
        GoldMineSlot* slot = GoldMineSlot::createInst(m_eType, i, page);
        if (!slot) continue;
        slot->addClickCallback(this, goldmineslot_selector(GoldMineField::onClickSlot));
        // Position data rows are 1-based, so pit i reads row i + 1. A missing row leaves the slot
        // where it was created.
        const SGoldminePos* point = CGameDataMgr::GetInst()->GetGoldminePosData(i + 1);
        if (point) {
            slot->setPosition(CCPoint(static_cast<float>(point->x), static_cast<float>(point->y)));
        } else {
            CCLog("goldminePos.dat has no row %d; pit %d of page %d stands at the centre", i + 1, i, page);
        }
        // Without a background a slot has no parent and is discarded, leaving its entry null.
        if (m_pBg) {
            m_pBg->addChild(slot);
        } else {
            slot->removeFromParentAndCleanup(true);
            continue;
        }
        m_pSlots[i] = slot;
    }
    updateLabels();
    // The field and background ignore touches; each slot reports its own clicks.
    setTouchEnable(false);
    if (m_pBg) {
        m_pBg->setTouchEnable(false);
        // The background is centred in the field's width, which is the window plus 2.
        m_pBg->setPosition(CCPoint((win.width + 2.f) / 2, win.height / 2));
    }
}

void GoldMineField::updateLabels() {
    if (m_pNumber) {
        m_pNumber->setTextFromInt(getOccFreeLeftTime());
        m_pNumber->setColor(GK_ORANGE);
    }
    if (m_pLevel) {
        m_pLevel->setText(goldmineFieldLevelText(getPossibleGoldMineLevel()).c_str());
        m_pLevel->setColor(GK_ORANGE);
    }
    if (m_pDistrict) {
        // Each page has its own district key, such as E_STR_GOLDMINE_DISTRICT_3 for page 3.
        const std::string key = "E_STR_GOLDMINE_DISTRICT_" + std::to_string(m_nPage);
        m_pDistrict->setText(getLocalStringValue(key.c_str()));
        m_pDistrict->setColor(GK_ORANGE);
    }
}

void GoldMineField::updateFieldStatus() {
    CGoldmineData* store = CGoldmineData::GetInst();
    for (int i = 0; i < kGoldMinePitCount; ++i) {
        ST_OccupyInfo* info = store->getOccupyInfo(m_nPage, i + 1);
        // A pit without data or without a slot keeps its old look.
        if (info && m_pSlots[i]) m_pSlots[i]->updateSlotStatus(info);
    }
    if (m_pNumber) m_pNumber->setTextFromInt(getOccFreeLeftTime());
}

bool GoldMineField::isSlotNoWar(int index) {
    // An index out of range counts as no-war, so mayTakeSelected refuses it. A missing slot counts
    // as open.
    if (index < 0 || index >= kGoldMinePitCount) return true;
    return m_pSlots[index] && m_pSlots[index]->isNoWar();
}

void GoldMineField::deselectAll() {
    for (GoldMineSlot* slot : m_pSlots)
        if (slot) slot->setSelected(false);
}

void GoldMineField::addClickChain(CCObject* target, SEL_GoldMineSlotClick callback) {
    m_pChainTarget = target;
    m_pChain = callback;
}

void GoldMineField::onClickSlot(int index) {
    CCLog("You choose slot's index %d", index);
    CSoundMgr::GetInst()->PlayGameSound(E_OPENFUN_EFFECT);
    // The chained target hears of the click before the highlight changes.
    if (m_pChainTarget && m_pChain) (m_pChainTarget->*m_pChain)(index);
    for (int i = 0; i < kGoldMinePitCount; ++i)
        if (m_pSlots[i]) m_pSlots[i]->setSelected(i == index);
}
