#pragma once
// The formation screen: the grid layer with the heroes' units, the list of
// hero cards (strongest at the top, the empty card below them), the seven
// attack-order lines with the total fight force, the seat counter, quick
// formation and the way back, which asks its back handler (the manager's:
// save the formation and hide the panel) and, when that refuses, says that
// at least one hero must stay.
//
// Ownership: a panel of the panel framework (IBasePanel.h), made by the
// manager's SceneObject and released when hidden. The cards belong to the
// list widget (or, while their unit stands on the grid, to this panel); the
// grid layer belongs to the root widget's node tree. Main thread only.

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ccTypes.h"
#include "formation/LegionLayer.h"
#include "panels/IBasePanel.h"

class CChooseRolePanel;
class CGKRoleObject;

namespace cocos2d {
namespace extension {
class UIButton;
class UIImageView;
class UILabel;
class UILabelAtlas;
class UIScrollView;
}  // namespace extension
}  // namespace cocos2d

// One attack-order line before sorting.
struct NameColorFightForce {
    std::string name;
    cocos2d::ccColor3B colour;
    int force;
};

class CEmbattlePanelBG : public IBasePanel, public LegionFieldEventDelegate {
public:
    static const char* const kPanelName;  // "CEmbattlePanelBG"
    static const char* const kLayout;     // "panel/teamseting_bg_panel_1.json"
    static const int kLineCount = 7;
    // The most seats a level gives.
    static const int kMostSeats = 7;

    CEmbattlePanelBG() = default;
    ~CEmbattlePanelBG() override;

    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void OnHide() override;
    void OnShow() override;
    void OnOverlapped() override;

    // --- the grid's events --------------------------------------------------------------
    void battlerCountChanged(int count) override;
    void legionOffShow(CLegion* unit) override;
    bool isFieldBusy() override { return isInAction(); }
    void legionOnShow(CLegion* unit) override;

    // --- buttons ---------------------------------------------------------------------------
    // What the way back does: true when the panel may go (its owner then
    // hides it). Without one, the back button only says that a hero must
    // stay.
    typedef std::function<bool()> BackHandler;
    void setBackHandler(BackHandler handler) { m_onBack = std::move(handler); }
    void OnClickBack(cocos2d::CCObject* sender);
    void OnClickQuickEmbattle(cocos2d::CCObject* sender);
    void OnClickGoTaven(cocos2d::CCObject* sender);

    void createRoleListView();
    void updateRoleListView();
    void showGetRolePanel();
    void updateStatus();
    void updateRoleNumInfo(int count);
    void doQuickEmbattle(float duration);
    void sortSwitchingPositions();
    float findLowestInList(float height);
    void shiftRoleCardList(float dy);
    void ensureUpperBound(float height);
    void onCheckTicTac(float dt);

    CGKRoleObject* locateRole(CLegion* unit, CChooseRolePanel** card);
    // The hero id of each slot's unit (0 for none); answers how many.
    int getRoleMap(int* ids);
    int getActiveCount();
    bool isInAction() const { return m_nInAction > 0; }
    cocos2d::extension::UIButton* GetTeamSettingBtn() { return m_pQuickBtn; }
    cocos2d::extension::UIButton* GetCloseBtn() { return m_pCloseBtn; }

    // --- for tests ------------------------------------------------------------------------------
    LegionLayer* getLegionLayer() { return m_pLayer; }
    cocos2d::extension::UIScrollView* getRoleList() { return m_pRoleList; }
    const std::vector<CChooseRolePanel*>& getCards() const { return m_cards; }
    CChooseRolePanel* getEmptyCard() { return m_pEmptyCard; }
    // Whether the card stands in the list widget.
    bool isInList(CChooseRolePanel* card);
    cocos2d::extension::UILabel* getLineName(int line);
    cocos2d::extension::UILabel* getLineForce(int line);
    void setInAction(int count) { m_nInAction = count; }

private:
    struct Line {
        cocos2d::extension::UILabel* name = nullptr;
        cocos2d::extension::UILabel* force = nullptr;
    };
    void placeWidgets();
    void addCard(CGKRoleObject* hero);
    void putInList(CChooseRolePanel* card);
    void showLine(int line, const std::string& name, const cocos2d::ccColor3B& colour, int force);
    void clearLinesFrom(int line);
    std::vector<cocos2d::extension::UIWidget*> listCards();

    cocos2d::extension::UIImageView* m_pBackground = nullptr;
    cocos2d::extension::UILabelAtlas* m_pTotalForce = nullptr;
    cocos2d::extension::UILabelAtlas* m_pPeople = nullptr;
    cocos2d::extension::UILabelAtlas* m_pLevelLimit = nullptr;
    cocos2d::extension::UILabelAtlas* m_pMaxNum = nullptr;
    cocos2d::extension::UIScrollView* m_pRoleList = nullptr;
    cocos2d::extension::UIWidget* m_pPeopleLine = nullptr;
    cocos2d::extension::UIImageView* m_pPeopleImage = nullptr;
    LegionLayer* m_pLayer = nullptr;
    // Every hero card of the panel, in the list or not. A card out of the
    // list is retained here so that it lives as long as the panel.
    std::vector<CChooseRolePanel*> m_cards;
    std::set<int> m_ids;
    Line m_lines[kLineCount];
    int m_nInAction = 0;
    CChooseRolePanel* m_pEmptyCard = nullptr;
    cocos2d::extension::UIButton* m_pQuickBtn = nullptr;
    cocos2d::extension::UIButton* m_pCloseBtn = nullptr;
    bool m_bTicking = false;
    BackHandler m_onBack;
};
