#pragma once
// The way into a battle: BattleMan parses a finished battle report, opens
// the battle panel (SlayFieldPanel) with its skip mode and origin and
// starts the playback; it also replays, skips, closes the panel and shows
// the result through the scripts. It is the one implementation of both
// seams that reach it from elsewhere: core/services/BattleEntry.h (the gold
// mine and other features start battles through it) and
// battle/BattleHost.h (the panel asks it for the result, the skip and the
// close). InstallBattleEntry puts it in both at start-up.
//
// Origin and skip mode: data/battle/BattleModes.h. The origin is handed to
// the victory script.
//
// The result: a victory requires 'ceremony/panel/battle_result/
// battle_victory_panel' and calls showBattleVictoryAPI(origin); a defeat
// requires '.../battle_failed_panel' and calls BattleFailedPanel:show().
// The battle panel stays open beneath the result; the result scripts close
// it (HideBattleFieldPanel) or play it again (PlayBattle, PlayBack). The
// panel shows its result once per playback: becoming top-most again after
// it does not show it a second time.
//
// Ownership: BattleMan is made on first use and kept for the process
// (purgeInstance ends it: tests, the exit path). It owns the scene object
// of the battle panel; the panel itself belongs to the panel manager while
// it is shown. Reports are borrowed for the call: the caller deletes them.
// Main thread only.

#include "battle/BattleHost.h"
#include "core/services/BattleEntry.h"
#include "data/battle/BattleModes.h"
#include "panels/SceneObject.h"

namespace cs {
class CSJsonDictionary;
}

class SlayFieldPanel;


class BattleMan : public BattleHost, public BattleEntry {
public:
    static BattleMan* GetInst();
    // Ends the singleton: its panel is closed at once. The next GetInst
    // makes a new one (the default origin, not in play-back).
    static void purgeInstance();

    // Nothing for a null report. Stores the origin, leaves play-back,
    // parses the report, opens the panel and hands it the report.
    void LoadBattleFromJson(cs::CSJsonDictionary* report, int skipMode, int origin, bool guide);
    // Creates the panel when there is none, gives it the skip mode and the
    // origin, builds it and shows it with the wipe (kind 3).
    void ShowBattleFieldPanel(int skipMode, int origin);
    // Hides the panel at once (kind 0), which releases it.
    void HideBattleFieldPanel();
    // Replays the loaded report from the start; nothing without a panel.
    void PlayBattle();
    // As PlayBattle, then marks the battle as a play-back (also without a
    // panel).
    void PlayBack();
    // Stops the playback and shows the result at once; nothing without a
    // panel.
    void SkipPlay();
    void ShowResult();
    // The report's "success"; false without a panel.
    bool IsSuccess();
    bool IsPlayBack() override { return m_bPlayBack; }
    bool IsLastBattleFromCopyScene() const { return m_nOrigin == kBattleFromDungeon; }
    int GetOrigin() const { return m_nOrigin; }
    // The battle panel while the scene object holds one.
    SlayFieldPanel* GetPanel() { return m_scene.getPanel(); }

    // --- BattleHost: the panel's calls ---------------------------------------
    void ShowResult(HostedBattle* battle) override;
    void SkipPlay(HostedBattle* battle) override;
    void HideBattleFieldPanel(HostedBattle* battle) override;

    // --- BattleEntry: the features' calls ------------------------------------
    void loadBattleForPlay(cs::CSJsonDictionary* report, int skipMode, int origin, bool guide) override;
    void clearAwardView() override;

private:
    BattleMan() = default;

    SceneObject<SlayFieldPanel> m_scene;
    int m_nOrigin = kBattleFromDefault;
    bool m_bPlayBack = false;
};

// Installs BattleMan as the battle entry and the battle host (start-up).
void InstallBattleEntry();
// Puts the logging defaults back (tests).
void UninstallBattleEntry();

// --- the free entry functions ------------------------------------------------------
// BattleMan::LoadBattleFromJson; the caller keeps the report.
void LoadBattleForPlay(cs::CSJsonDictionary* report, int skipMode, int origin, bool guide);
// Parses the text (null or not JSON: an empty report, which opens an empty
// battle that ends at once) and plays it, not as a guide battle.
void LoadBattleForLuaPlay(const char* reportText, int skipMode, int origin);
// Reads the file through the search paths (missing or unreadable: an empty
// report, as above) and plays it with skip mode 2 and origin 8.
void PlayBattleFromArchive(const char* fileName, bool guide);
