/*
 * Gives BattleHost its default behaviour and keeps the installed host in a seam slot. By default
 * each call only logs, except a skip, which ends the panel's play and then shows the result.
 */
#include "battle/BattleHost.h"

#include "battle/HostedBattle.h"
#include "core/services/SeamSlot.h"

void BattleHost::ShowResult(HostedBattle* battle) {
    // A null battle logs as a defeat.
    LogSeamStandIn("battle host", std::string("result ") + (battle && battle->isVictory() ? "victory" : "defeat"));
}

void BattleHost::SkipPlay(HostedBattle* battle) {
    if (!battle) return;
    battle->EndPlay();
    ShowResult(battle);
}

void BattleHost::HideBattleFieldPanel(HostedBattle* battle) {
    (void)battle;
    LogSeamStandIn("battle host", "hide the battle panel");
}

bool BattleHost::IsPlayBack() { return false; }

BattleHost* GetBattleHost() { return seamSlot<BattleHost>().get(); }

void SetBattleHost(BattleHost* host) { seamSlot<BattleHost>().set(host); }
