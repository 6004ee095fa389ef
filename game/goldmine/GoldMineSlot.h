#pragma once
// One pit of a gold-mine page. Pit index i (0 to 12) shows the page
// store's position i + 1 and stands at goldminePos.dat row i + 1.
//
// | pit state              | occupy_btn | zhan_ico       | mianzhan_ico / no-war | countdown, tick |
// |------------------------|------------|----------------|-----------------------|-----------------|
// | set up                 | hidden     | hidden         | hidden / off          | off             |
// | empty                  | shown      | hidden         | hidden / off          | off             |
// | held                   | hidden     | the player's   | shown / on            | on              |
// | held, truce over (tick)| hidden     | unchanged      | hidden / off          | countdown only  |
//
// The tick (every 1.0 s while the pit is held, until its truce is over)
// follows the gold gathered and shows "full_ico" once the cap is passed.
// When the countdown ends, the pit's page is fetched again.
//
// Ownership: a widget of its field (UIWidget.h); the click target is not
// retained. Main thread only.

#include "goldmine/GoldMinePanelRules.h"
#include "goldmine/GoldMineTypes.h"
#include "widgets/UIPanel.h"

namespace cocos2d {
namespace extension {
class CCDTimeUtil;
class UIImageView;
}  // namespace extension
}  // namespace cocos2d

// A pit click: called as target->selector(pit index).
typedef void (cocos2d::CCObject::*SEL_GoldMineSlotClick)(int);
#define goldmineslot_selector(_SELECTOR) (SEL_GoldMineSlotClick)(&_SELECTOR)

class GoldMineSlot : public cocos2d::extension::UIPanel {
public:
    static const char* const kLayout;   // "panel/mine_panel.json"
    static constexpr float kPressLight = 0.15f;

    // The bare widget the layout builder makes the root of.
    static GoldMineSlot* create();
    // A pit built from its layout and set up; null when the layout cannot
    // be built. The caller holds its creation reference.
    static GoldMineSlot* createInst(EN_Goldmine_type type, int index, int page);
    ~GoldMineSlot() override;

    // Null does nothing.
    void updateSlotStatus(ST_OccupyInfo* info);
    void setSelected(bool selected);
    bool isNoWar() const { return m_bNoWar; }
    void addClickCallback(cocos2d::CCObject* target, SEL_GoldMineSlotClick callback);
    void releaseResoures() override;

    int getIndex() const { return m_nIndex; }
    int getPage() const { return m_nPage; }
    // The page store's position this pit shows (index + 1).
    int getPitPosition() const { return m_nIndex + 1; }
    int getShownOutput() const { return m_nShownOutput; }
    const GoldMineRate& getRate() const { return m_rate; }
    bool isTicking() const { return m_bTicking; }
    cocos2d::extension::CCDTimeUtil* getCountdown() { return m_pCountdown; }
    cocos2d::extension::UIWidget* widget(const char* name) { return getChildByName(name); }

    void onTicTacUpdate(float dt);
    void onTimesOut();
    void onPushDown(cocos2d::CCObject* sender);
    void onRelease(cocos2d::CCObject* sender);
    void onCancel(cocos2d::CCObject* sender);

private:
    void initFields(EN_Goldmine_type type, int index, int page);
    void turnOnCd(int start, int output, bool on);
    void stopTick();
    void light(float level);

    // Fields in the pit's order.
    cocos2d::extension::UIWidget* m_pQuan = nullptr;
    cocos2d::extension::UIWidget* m_pOccupy = nullptr;
    cocos2d::extension::UIWidget* m_pRetreat = nullptr;
    cocos2d::extension::UIWidget* m_pMianzhan = nullptr;
    cocos2d::extension::UIWidget* m_pFull = nullptr;
    cocos2d::extension::UIWidget* m_pZhan = nullptr;
    cocos2d::extension::UIWidget* m_pTimeBg = nullptr;
    cocos2d::extension::UIImageView* m_pMine = nullptr;
    cocos2d::extension::CCDTimeUtil* m_pCountdown = nullptr;   // in m_pTimeBg's drawing node
    int m_nIndex = 0;
    int m_nPage = 0;
    EN_Goldmine_type m_eType = EN_GOLDMINE_TYPE_1;
    int m_nTruceSeconds = 0;
    GoldMineRate m_rate;
    int m_nShownOutput = 0;
    bool m_bCapReached = false;
    cocos2d::CCObject* m_pClickTarget = nullptr;   // not retained
    SEL_GoldMineSlotClick m_pClick = nullptr;
    int m_nStart = 0;
    int m_nOutput = 0;
    bool m_bNoWar = false;
    bool m_bTicking = false;
};
