/*
 * Implements BattleMan, the singleton made on first use that turns a finished battle report into a
 * shown battle panel and handles the panel's result, skip and close requests. A report arrives
 * either as a parsed dictionary or as text, which playText parses first. LoadBattleFromJson then
 * fills a CBattleReport, opens the panel and hands the report to it. The result goes to the Lua
 * scripts, and the stored origin rides along to the victory script.
 */
#include "battle/BattleMan.h"

#include "CCLog.h"
#include "battle/BattleData.h"
#include "battle/SlayFieldPanel.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/util/FileUtil.h"
#include "data/battle/BattleReport.h"
#include "panels/CUIManager.h"

namespace {

// Created by GetInst on first use and deleted only by purgeInstance.
BattleMan* g_battleMan = nullptr;

// A report text read as a dictionary; text that is not JSON leaves it
// empty, which plays as a battle without units or rounds.
void playText(const char* text, int skipMode, int origin, bool guide) {
    cs::CSJsonDictionary report;
    // Logs only for non-empty text that fails to parse; an empty text plays the empty battle
    // without a message.
    if (!report.initWithDescription(text) && text && *text)
        cocos2d::CCLog("battle: the report is not JSON; an empty battle is played");
    BattleMan::GetInst()->LoadBattleFromJson(&report, skipMode, origin, guide);
}

}  // namespace

BattleMan* BattleMan::GetInst() {
    if (!g_battleMan) g_battleMan = new BattleMan();
    return g_battleMan;
}

void BattleMan::purgeInstance() {
    // Both seams are cleared before the delete so neither keeps the freed object, and a host
    // installed by other code is left in place.
    if (GetBattleHost() == g_battleMan) SetBattleHost(nullptr);
    if (GetBattleEntry() == g_battleMan) SetBattleEntry(nullptr);
    delete g_battleMan;
    g_battleMan = nullptr;
}

void BattleMan::LoadBattleFromJson(cs::CSJsonDictionary* report, int skipMode, int origin, bool guide) {
    if (!report) return;
    // Kept for ShowResult, which passes it to showBattleVictoryAPI; a new load also ends play-back
    // mode, even right after PlayBack.
    m_nOrigin = origin;
    m_bPlayBack = false;
    CBattleReport battle;
    battle.FillData(report, origin, false);
    // The panel must exist before it is handed the report, so it is opened first; GetPanel is
    // still checked before playing.
    ShowBattleFieldPanel(skipMode, origin);
    if (SlayFieldPanel* panel = GetPanel()) panel->PlayBattle(battle, guide);
}

void BattleMan::ShowBattleFieldPanel(int skipMode, int origin) {
    SlayFieldPanel* panel = m_scene.GetOrCreatePanel();
    panel->SetSkippable(skipMode);
    panel->SetFromPlace(origin);
    panel->GetSelf();
    ShowUiObject(&m_scene, kPanelAnimWipe);
}

void BattleMan::HideBattleFieldPanel() { HideUiObject(&m_scene, kPanelAnimNone); }

void BattleMan::PlayBattle() {
    if (SlayFieldPanel* panel = GetPanel()) panel->PlayAgain();
}

void BattleMan::PlayBack() {
    PlayBattle();
    // Set after the replay call, so it is set even when there was no panel to replay.
    m_bPlayBack = true;
}

void BattleMan::SkipPlay() {
    SlayFieldPanel* panel = GetPanel();
    if (!panel) return;
    panel->EndPlay();
    ShowResult();
}

void BattleMan::ShowResult() {
    // IsSuccess is false without a panel, so that case runs the defeat script.
    if (IsSuccess()) {
        executeScriptChunk("require 'ceremony/panel/battle_result/battle_victory_panel'");
        executeVoidFunc("showBattleVictoryAPI", "d", m_nOrigin);
    } else {
        executeScriptChunk("require 'ceremony/panel/battle_result/battle_failed_panel' BattleFailedPanel:show()");
    }
}

bool BattleMan::IsSuccess() {
    SlayFieldPanel* panel = GetPanel();
    return panel && panel->isVictory();
}

// The panel calls these for its own battle; the panel BattleMan holds is
// the one that plays (an old panel still closing is not).
void BattleMan::ShowResult(HostedBattle* battle) {
    if (battle == GetPanel()) ShowResult();
}

void BattleMan::SkipPlay(HostedBattle* battle) {
    if (battle == GetPanel()) SkipPlay();
}

void BattleMan::HideBattleFieldPanel(HostedBattle* battle) {
    if (battle == GetPanel()) HideBattleFieldPanel();
}

void BattleMan::loadBattleForPlay(cs::CSJsonDictionary* report, int skipMode, int origin, bool guide) {
    LoadBattleFromJson(report, skipMode, origin, guide);
}

void BattleMan::clearAwardView() { CBattleData::getInst()->clearAwardView(); }

void InstallBattleEntry() {
    // One object fills both seams, which is why purgeInstance checks both before deleting it.
    SetBattleEntry(BattleMan::GetInst());
    SetBattleHost(BattleMan::GetInst());
}

void UninstallBattleEntry() {
    SetBattleEntry(nullptr);
    SetBattleHost(nullptr);
}

void LoadBattleForPlay(cs::CSJsonDictionary* report, int skipMode, int origin, bool guide) {
    BattleMan::GetInst()->LoadBattleFromJson(report, skipMode, origin, guide);
}

void LoadBattleForLuaPlay(const char* reportText, int skipMode, int origin) {
    playText(reportText, skipMode, origin, false);
}

void PlayBattleFromArchive(const char* fileName, bool guide) {
    const std::string text = CFileUtil::GetFileByName(fileName);
    if (text.empty()) cocos2d::CCLog("battle: no report in \"%s\"", fileName ? fileName : "(null)");
    // Runs even when the read returned nothing, so the panel still opens, plays an empty battle
    // and reaches its result.
    playText(text.c_str(), kSkipReplay, kBattleFromDefault, guide);
}
