#pragma once
// One card of the gold-mine overview: a mine type's picture and title, its
// hourly output at the player's level, and either the free pits of the
// type or, when the player holds a pit of this type, the holding's
// countdown and the gold gathered so far (never above the output cap). Its
// buttons ask the overview given to createOne for a random capture, a
// robbery, a retreat or a look inside the mine
// (GoldMineViewPanel::clickFuncButton).
//
// | state            | capture/rob | retreat | zhan_ico | caption   | number        | countdown |
// |------------------|-------------|---------|----------|-----------|---------------|-----------|
// | other type       | shown       | hidden  | hidden   | free pits | free pit count| off       |
// | held, pit known  | hidden      | shown   | shown    | gathered  | gathered gold | on        |
// | held, no pit data| hidden      | shown   | shown    | gathered  | unchanged     | off       |
//
// Ownership: a widget of the overview's strip (UIWidget.h); the overview
// is not retained (it owns the strip, so it outlives the card). The
// per-second update runs on the director's scheduler while the countdown
// is on and stops when the card is released. Main thread only.

#include "goldmine/GoldMinePanelRules.h"
#include "goldmine/GoldMineTypes.h"
#include "widgets/UIPanel.h"

namespace cocos2d {
namespace extension {
class CCDTimeUtil;
class UILabel;
class UIImageView;
}  // namespace extension
}  // namespace cocos2d

class GoldMineViewPanel;

namespace GoldmineButtonType {
enum ButtonType {
    kCapture = 0,
    kRob = 1,
    kRetreat = 2,
    kInspect = 3,
};
}

// What a card's buttons ask of the overview that made it; the overview
// (GoldMineViewPanel) is one.
class GoldmineCardDelegate {
public:
    virtual void clickFuncButton(GoldmineButtonType::ButtonType kind, EN_Goldmine_type type) = 0;

protected:
    ~GoldmineCardDelegate() = default;
};

class GoldmineCard : public cocos2d::extension::UIPanel {
public:
    static const char* const kLayout;   // "panel/goldmine_card_panel.json"

    // The bare widget the layout builder makes the root of.
    static GoldmineCard* create();
    // A card built from its layout, remembering the overview its buttons
    // call (may be null: the buttons then do nothing), and bound; null
    // when the layout cannot be built. The caller holds its creation
    // reference. Defined in GoldMineViewPanel.cpp, where the overview is
    // known as the card's delegate (this file does not include the
    // overview, which includes it).
    static GoldmineCard* createOne(GoldMineViewPanel* panel);
    ~GoldmineCard() override;

    // Nothing when the type is the card's already; else the type's
    // picture (anchor (0.7, 0.1)) and title.
    void setGoldmineType(EN_Goldmine_type type);
    // Rates, then the held or free look (table above). heldPage: the page
    // of the player's pit (0 or below when none).
    void updateGoldMineState(int heldPage);
    void releaseResoures() override;

    int getGoldmineType() const { return m_nType; }
    bool isHeldType(int heldPage) const;
    const GoldMineRate& getRate() const { return m_rate; }
    cocos2d::extension::CCDTimeUtil* getCountdown() { return m_pCountdown; }
    bool isUpdating() const { return m_bUpdating; }
    cocos2d::extension::UIWidget* widget(const char* name);

    void onSelfUpdate(float dt);
    void onCardTimeOut();
    void onCapture(cocos2d::CCObject* sender);
    void onDespoil(cocos2d::CCObject* sender);
    void onRetreat(cocos2d::CCObject* sender);
    void onInspect(cocos2d::CCObject* sender);

private:
    static GoldmineCard* createFor(GoldmineCardDelegate* panel);
    void bindFields();
    void updateRateInfo();
    void startTimerShow(int start, int output, bool on);
    void updateCurrentOutput(int start, int output);
    void stopUpdate();
    void click(GoldmineButtonType::ButtonType kind);

    // Fields in the card's order.
    cocos2d::extension::UIWidget* m_pBg = nullptr;
    cocos2d::extension::UIImageView* m_pIcon = nullptr;
    cocos2d::extension::UIImageView* m_pTitle = nullptr;
    cocos2d::extension::UIWidget* m_pRetreatBtn = nullptr;
    cocos2d::extension::UIWidget* m_pDespoilBtn = nullptr;
    cocos2d::extension::UIWidget* m_pCaptureBtn = nullptr;
    cocos2d::extension::UIWidget* m_pLookBtn = nullptr;
    cocos2d::extension::UIWidget* m_pZhan = nullptr;
    cocos2d::extension::UILabel* m_pNum1 = nullptr;
    cocos2d::extension::UILabel* m_pNum2 = nullptr;
    cocos2d::extension::UILabel* m_pInfo1 = nullptr;
    cocos2d::extension::UILabel* m_pInfo2 = nullptr;
    cocos2d::extension::UILabel* m_pInfo3 = nullptr;
    cocos2d::extension::CCDTimeUtil* m_pCountdown = nullptr;   // in m_pInfo3's drawing node
    int m_nType = 0;
    GoldmineCardDelegate* m_pPanel = nullptr;   // the overview; not retained
    GoldMineRate m_rate;
    int m_nStart = 0;
    int m_nOutput = 0;
    bool m_bUpdating = false;
};
