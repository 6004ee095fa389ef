#pragma once
// The gold mine's first screen: a horizontal strip of five cards, one per
// mine type 1 to 5, the player's level band and the free occupations left,
// and the decisions behind the cards' buttons:
//
// | button  | refused when (box)                                | else                          |
// |---------|---------------------------------------------------|-------------------------------|
// | capture | a pit is held; no tries; too little cash to buy    | random capture (a bought try  |
// |         | one ("no tries" also without a price row)          | is confirmed with its price)  |
// | rob     | a pit is held                                     | the mine's pages, first page  |
// | retreat | -                                                 | confirmation, then leave      |
// | inspect | -                                                 | the mine's pages, first page  |
//
// Ownership: made and released by the gold-mine panels' handles
// (GoldMinePanelSet); the cards live in the strip. Main thread only.

#include "goldmine/GoldmineCard.h"
#include "panels/IBasePanel.h"

namespace cocos2d {
namespace extension {
class UIScrollView;
}
}  // namespace cocos2d

class GoldMineViewPanel : public IBasePanel, public GoldmineCardDelegate {
public:
    static const char* const kPanelName;   // "GoldMineViewPanel"
    static const char* const kLayout;      // "panel/goldmine_bg_panel.json"
    static const int kCardCount = 5;

    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void OnShow() override;

    // Free occupations left and every card.
    void UpdateStatus();
    void clickFuncButton(GoldmineButtonType::ButtonType kind, EN_Goldmine_type type) override;

    // Card of type i + 1; null outside 0..4 or before Init.
    GoldmineCard* getCard(int i) { return i >= 0 && i < kCardCount ? m_pCards[i] : nullptr; }
    cocos2d::extension::UIScrollView* getStrip() { return m_pStrip; }
    cocos2d::extension::UILabel* getLevelLabel() { return m_pLevel; }
    cocos2d::extension::UILabel* getFreeLabel() { return m_pFreeNum; }

    // The confirmation's OK: a random capture of the type in arg with a
    // bought try.
    void onConfirmBoughtCapture(void* arg);
    // The retreat confirmation's OK.
    void onConfirmRetreat(void* arg);
    void onClose(cocos2d::CCObject* sender);

private:
    void updateFreeTimes();
    void updateLevel();
    void updateCards();
    void doRandomCapture(EN_Goldmine_type type);
    void doDespoil(EN_Goldmine_type type);
    void doRetreat();

    cocos2d::extension::UIScrollView* m_pStrip = nullptr;
    cocos2d::extension::UIWidget* m_pMineImg = nullptr;
    cocos2d::extension::UILabel* m_pFreeNum = nullptr;
    cocos2d::extension::UILabel* m_pLevel = nullptr;
    cocos2d::extension::UILabel* m_pTimeTx = nullptr;
    GoldmineCard* m_pCards[kCardCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};
