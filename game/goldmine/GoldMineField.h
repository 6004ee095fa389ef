#pragma once
// One page of the gold mine: its background with thirteen pits at the
// goldminePos.dat points, the district and level band at the top left and
// the free occupations left at the top right. A click on a pit plays the
// click sound, is passed on to the click chain with the pit's index and
// selects that pit alone.
//
// Ownership: a widget of the inside-mine panel's page view (UIWidget.h);
// the pits are its widgets; the chain target is not retained. Main thread
// only.

#include "goldmine/GoldMineSlot.h"

namespace cocos2d {
namespace extension {
class UILabel;
}
}  // namespace cocos2d

class GoldMineField : public cocos2d::extension::UIPanel {
public:
    static const char* const kLayout;   // "panel/goldmine_inside_bg_panel.json"

    // The bare widget the layout builder makes the root of.
    static GoldMineField* create();
    // The page (1 to 10) built from its layout and set up; null when the
    // layout cannot be built. The caller holds its creation reference.
    static GoldMineField* createInst(int page);

    // Pits with stored data take it (the others keep their state); then
    // the free occupations left again.
    void updateFieldStatus();
    // True for an index outside 0..12.
    bool isSlotNoWar(int index);
    void deselectAll();
    void addClickChain(cocos2d::CCObject* target, SEL_GoldMineSlotClick callback);
    void onClickSlot(int index);

    int getPage() const { return m_nPage; }
    EN_Goldmine_type getType() const { return m_eType; }
    // Pit of index 0 to 12, else null.
    GoldMineSlot* getSlot(int index) { return index >= 0 && index < kGoldMinePitCount ? m_pSlots[index] : nullptr; }
    cocos2d::extension::UILabel* levelLabel() { return m_pLevel; }
    cocos2d::extension::UILabel* districtLabel() { return m_pDistrict; }
    cocos2d::extension::UILabel* numberLabel() { return m_pNumber; }

private:
    void initFields(int page);
    void updateLabels();

    cocos2d::extension::UIWidget* m_pBg = nullptr;
    GoldMineSlot* m_pSlots[kGoldMinePitCount] = {};
    cocos2d::extension::UIWidget* m_pLeftTop = nullptr;
    cocos2d::extension::UIWidget* m_pRightTop = nullptr;
    cocos2d::extension::UILabel* m_pLevel = nullptr;
    cocos2d::extension::UILabel* m_pDistrict = nullptr;
    cocos2d::extension::UILabel* m_pNumber = nullptr;
    int m_nPage = 0;
    EN_Goldmine_type m_eType = EN_GOLDMINE_TYPE_1;
    cocos2d::CCObject* m_pChainTarget = nullptr;   // not retained
    SEL_GoldMineSlotClick m_pChain = nullptr;
};

// "Lv%d-Lv%d" of the level's band below level 70, else "Lv70+".
std::string goldmineFieldLevelText(int level);
