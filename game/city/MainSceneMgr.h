#pragma once
// The city's facade for the rest of the game and the scripts: opening the
// city, the badge and hint setters, the status refreshes, the scripts'
// widget lookup, the farm harvest reply and the two background status
// polls (the daily task's score and the held gold-mine pit's harvest).
// Every operation that acts on the city panel does nothing while the panel
// does not exist (before the first LoadScene, after it is hidden).
//
// The polls go to the game server as background requests (they may
// overlap, show nothing and leave the server clock alone):
//   | poll          | act, mod            | when                                          | reply (code 0)
//   |---------------|---------------------|-----------------------------------------------|------------------------------
//   | daily task    | get_dailytask, task | level >= VitilityOpenLevel, mark score <= 119 | mark score = data.got_score
//   | gold-mine pit | get_prompt, mine    | level >= MineOpenLevel, a pit is held         | harvest time = -1 when
//   |               |                     |                                               | data.harvest, else occopy_time
//
// Ownership: a singleton made on first use and kept for the process,
// holding the city panel's persistent handle. Threads: main thread only.

#include <string>

#include "CCObject.h"
#include "city/FightForce.h"
#include "city/MainScenePanel.h"
#include "city/PlayerTips.h"
#include "city/ResTipsPanel.h"
#include "panels/SceneObject.h"

namespace cs {
class CSJsonDictionary;
}

// The city panel's handle. It is persistent, so closing every panel keeps
// the city; on each show it makes itself the panel's delegate, through which
// the panel asks the manager for its polls, the harvest and the tips.
class MainSceneObj : public SceneObject<CMainScenePanel>, public CityPanelDelegate {
public:
    bool ShouldBePersistent() override { return true; }
    void PreProcess() override { m_pPanel->setDelegate(this); }
    void requestFirstStatus() override;
    void requestTimedStatus() override;
    void hideResTips() override;
    void requestHarvest() override;
};

class CMainSceneMgr : public cocos2d::CCObject {
public:
    static CMainSceneMgr* GetInst();

    // Shows the city (animation kind 0); true.
    bool LoadScene();
    // The city panel; null while it does not exist.
    CMainScenePanel* getPanel() { return m_mainScene.getPanel(); }
    ISceneObject* sceneObject() { return &m_mainScene; }
    // The tip panels' handles (not persistent, no name); nothing of the
    // game shows them.
    SceneObject<CResTipsPanel>* resTipsObject() { return &m_resTips; }
    SceneObject<CFightForce>* fightForceObject() { return &m_fightForce; }
    SceneObject<CPlayerTips>* playerTipsObject() { return &m_playerTips; }

    void UpdatePlayerInfo();
    // The fourth flag is not used.
    void UpDateStatus(bool a, bool b, bool c, bool d);
    void updateFunctionsOpened();

    // The left-bottom badges (the scripts' show/hide...Flag functions).
    void SetLeftBottomGiftBtnNew(bool on);
    void SetLeftBottomHookBtnNew(bool on);
    void SetSevenDaysBtnNew(bool on);
    void SetDailyTaskBtnNew(bool on);

    // Hint lights of the buildings' plates.
    void showFoodFlag(bool full);
    void hideFoodFlag();
    void showMineFlag();
    void hideMineFlag();
    void showRankFlag();
    void hideRankFlag();
    void showSemltFlag();
    void hideSemltFlag();
    void showFreeSolicitFlag();
    void hideFreeSolicitFlag();
    void showTrainingFlag();
    void hideTrainingFlag();
    void showTowerFlag();
    void hideTowerFlag();
    void showEquipFlag();
    void hideEquipFlag();
    void showGoldFlag() {}
    void hideGoldFlag() {}
    void showHeroFlag() {}
    void hideHeroFlag() {}

    // For the scripts: a building button by name, "duplicate" for the
    // campaign button, "farm_btn" for the farm; null otherwise or without
    // the city panel.
    cocos2d::extension::UIWidget* GetWidget(std::string name);
    void ClickOpenPavilion();
    void ClickOpenEmbattle();
    void HideBuildsName();
    void ShowBuildsName();
    void updateLoudSpeaker(const char* name, const char* content);
    // Asks the scripts for the login idle reward.
    void checkHookReward();
    void ShowFightForceChanged() {}
    // Hides the resource tips panel (kind 0).
    void HideResTipsPanel();

    // The status polls: once from the city's Init (with the ranking's own
    // request when the ranking is open) and every timer period.
    void requestBuildingStaus();
    void requestBuildingStausSchedul();

    // Reply handlers (the dictionary is borrowed).
    void OnClickMillCallBack(cs::CSJsonDictionary* reply);
    void OnDailyTaskCallBack(cs::CSJsonDictionary* reply);
    void OnMinePromptCallBack(cs::CSJsonDictionary* reply);

private:
    CMainSceneMgr() = default;

    MainSceneObj m_mainScene;
    SceneObject<CResTipsPanel> m_resTips;
    SceneObject<CFightForce> m_fightForce;
    SceneObject<CPlayerTips> m_playerTips;
};
