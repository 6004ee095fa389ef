#pragma once
// Inside the gold mine: the ten pages in a page view, each a GoldMineField
// of thirteen pits, arrows to turn them, a back button, and the slate of
// the selected pit that slides up from the bottom edge with the holder's
// picture and name, the hourly output, the holding's countdown and the
// gold gathered (or, on another player's pit, the gold a robbery would
// take). Its action button:
//
// | pit            | action  | refused with                                              |
// |----------------|---------|-----------------------------------------------------------|
// | empty          | capture | toast: a pit is held / truce; box: tries (as the overview)|
// | another's      | rob     | the same, and a box when the player's gold cannot pay the |
// |                |         | robbery (robbable gold x the type's rate)                 |
//
// On another player's pit the slate's gold is what a won robbery would
// bring (goldmineRobbery: the robbable half less the cost), the figure the
// server moves; on the player's own pit it is the gold gathered.
// | the player's   | retreat | log only when no pit is held; else a confirmation         |
//
// A pit of index i (0 to 12) is sent as position i + 1 of the current page.
// Before any page turn the current page is 0 and the button does nothing.
// OnShow presents a pending robbery result (GoldMan2::popDespoilDetails),
// so the result shows when the battle that covered the panel closes.
//
// Ownership: made and released by the gold-mine panels' handles
// (GoldMinePanelSet); pages and pits are its widgets. Main thread only.

#include "goldmine/GoldMineField.h"
#include "panels/IBasePanel.h"

namespace cocos2d {
namespace extension {
class UIPageView;
class UIImageView;
}  // namespace extension
}  // namespace cocos2d

class GoldMasterBackground : public IBasePanel {
public:
    static const char* const kPanelName;   // "gold-masterbackground"
    static const char* const kLayout;      // "panel/goldmine_inside_button_panel.json"
    static constexpr float kSlateSeconds = 0.3f;
    static const int kLightTag = 100;
    enum Action { kNone = -1, kCapture = 0, kRob = 1, kRetreat = 2 };

    ~GoldMasterBackground() override;
    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void OnHide() override;
    void OnShow() override;

    // Pages 1 to 10: the page view turns to it; others do nothing.
    void scrollToPage(int page);
    // Pages 1 to 10: that page's pits and the slate of the selected pit
    // (not moved); others only log.
    void updateFieldStatus(int page);

    // The slate for (page, pos), pos 1 to 13 (else nothing); move slides
    // it in.
    void updateSelectSlot(int page, int pos, bool move);

    int getCurrentPage() const { return m_nCurrentPage; }
    int getSelectedPos() const { return m_nSelectedPos; }
    int getAction() const { return m_nAction; }
    bool isRob() const { return m_bRob; }
    int getShownGold() const { return m_nShownGold; }
    // The robbable gold of the shown pit (0 unless it is another's).
    int getRobbableGold() const { return m_nRobbable; }
    const GoldMineRate& getRate() const { return m_rate; }
    // Where the slate stands shown at the bottom edge.
    const cocos2d::CCPoint& getSlateShownPosition() const { return m_slateShown; }
    cocos2d::extension::UIWidget* getSlate() { return m_pSlate; }
    cocos2d::extension::UIPageView* getPageView() { return m_pPageView; }
    // Field of page 1 to 10, else null.
    GoldMineField* getField(int page) { return page >= 1 && page <= kGoldMinePageCount ? m_pFields[page - 1] : nullptr; }
    cocos2d::extension::CCDTimeUtil* getCountdown() { return m_pCountdown; }
    bool isOutputUpdating() const { return m_bOutputUpdating; }
    cocos2d::extension::UIWidget* widget(const char* name) { return m_pRoot ? m_pRoot->getChildByName(name) : nullptr; }

    // --- events ---
    void onScrollToPage(cocos2d::CCObject* page);
    void onReleasePage(cocos2d::CCObject* sender);
    void onSelectSlot(int index);
    void onReleaseActionButton(cocos2d::CCObject* sender);
    void onReleaseArrow(cocos2d::CCObject* sender);
    void onGoBack(cocos2d::CCObject* sender);
    void onOutputUpdate(float dt);
    // The confirmations' OK; arg holds page * 100 + position.
    void onConfirmBoughtCapture(void* arg);
    void onConfirmBoughtDespoil(void* arg);
    void onConfirmRetreat(void* arg);

private:
    void bindSlate();
    void buildPages();
    void placeWidgets();
    void moveInfoSlate(bool show);
    void updateGoldOutput(int level, bool rob);
    void startCdTime(int start, int output, bool on);
    void stopOutputUpdate();
    void showHolderPicture(const ST_OccupyInfo& info);
    void distributeCapture();
    void distributeDespoil();
    void distributeRetreat();
    // Steps 1-2 of the capture and the robbery: false (with a toast) when
    // a pit is held or the selected pit is under truce.
    bool mayTakeSelected();
    EN_Goldmine_type currentType() const;
    void* selectedArgument() const;

    cocos2d::extension::UIWidget* m_pSlate = nullptr;
    cocos2d::extension::UIImageView* m_pNameIco = nullptr;
    cocos2d::extension::UIImageView* m_pRoleIco = nullptr;
    cocos2d::extension::UIImageView* m_pRolePhoto = nullptr;
    cocos2d::extension::UILabel* m_pRoleName = nullptr;
    cocos2d::extension::UILabel* m_pTimesGold = nullptr;
    cocos2d::extension::UILabel* m_pAddupGold = nullptr;
    cocos2d::extension::UILabel* m_pAddupLabel = nullptr;
    cocos2d::extension::UIWidget* m_pTimeLabel = nullptr;
    cocos2d::extension::UIWidget* m_pRobBtn = nullptr;
    cocos2d::extension::UIImageView* m_pRobImg = nullptr;
    cocos2d::extension::UIWidget* m_pGoBack = nullptr;
    cocos2d::extension::UIPageView* m_pPageView = nullptr;
    GoldMineField* m_pFields[kGoldMinePageCount] = {};
    cocos2d::CCPoint m_slateShown;
    int m_nSelectedPos = 0;
    int m_nCurrentPage = 0;
    GoldMineRate m_rate;
    int m_nOutput = 0;
    int m_nStart = 0;
    int m_nShownGold = 0;
    int m_nRobbable = 0;
    int m_nAction = kNone;
    bool m_bRob = false;
    cocos2d::extension::UIWidget* m_pLeftArrow = nullptr;
    cocos2d::extension::UIWidget* m_pRightArrow = nullptr;
    cocos2d::extension::CCDTimeUtil* m_pCountdown = nullptr;   // in m_pTimeLabel's drawing node
    bool m_bOutputUpdating = false;
};
