#pragma once
// The formation screen's manager: opens and closes the panel and saves the
// formation with the game server (act "save_team", mod "battle", arguments
// {"team": {"0": id, ..., "8": id}}, 0 for an empty slot). An unchanged
// formation sends nothing. The panel is hidden at once on the way back; the
// reply comes later to the manager, which outlives every panel: on code 0
// the stored team takes the new line-up (and a toast says so), on any other
// code, including a request the layer dropped or whose transfer failed,
// the stored team stays as the server has it. Either way the formation
// panel is hidden (nothing when it is gone) and the city is told.
//
// Ownership: one manager for the process (GetInst), never destroyed; it
// owns the panel's showable handle. Main thread only.

#include <string>

#include "CCObject.h"
#include "panels/SceneObject.h"

namespace cs {
class CSJsonDictionary;
}
namespace cocos2d {
namespace extension {
class UIWidget;
}
}  // namespace cocos2d

class CEmbattlePanelBG;

class CEmbattleMgr : public cocos2d::CCObject {
public:
    static CEmbattleMgr* GetInst();
    ~CEmbattleMgr() override;

    // Shown with the automatic show (kind 7); hidden with kind 4.
    void ShowPanel();
    void HidePanel();
    // The panel exists and a quick formation is running.
    bool IsUiInAction();
    // False (nothing sent) with no hero on the grid; true otherwise, with a
    // request sent only when the line-up differs from the stored team.
    bool DoRequestSave();
    void OnSaveRespone(cs::CSJsonDictionary* reply);
    int getActiveCount();
    // "teamseting_btn" and "close_btn" of the panel; null for other names or
    // without a panel.
    cocos2d::extension::UIWidget* GetWidget(std::string name);
    // As a press of the quick-formation or the back button (nothing without
    // a panel).
    void ClickQuickEmbattle();
    void ClickClose();

    // --- for tests ------------------------------------------------------------------------
    CEmbattlePanelBG* getPanel() { return m_scene.getPanel(); }
    const int* getLineUp() const { return m_lineUp; }
    // Hides the panel at once (kind 0) and forgets the line-up.
    void resetForTests();

private:
    CEmbattleMgr() = default;

    SceneObject<CEmbattlePanelBG> m_scene;
    int m_lineUp[9] = {};
};

bool IsEmbattleUiInAction();
void OpenEmbattleUi();
