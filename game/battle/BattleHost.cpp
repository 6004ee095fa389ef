#include "battle/BattleHost.h"

#include "battle/SlayFieldPanel.h"
#include "core/services/SeamSlot.h"

void BattleHost::ShowResult(SlayFieldPanel* panel) {
    LogSeamStandIn("battle host", std::string("result ") + (panel && panel->isVictory() ? "victory" : "defeat"));
}

void BattleHost::SkipPlay(SlayFieldPanel* panel) {
    if (!panel) return;
    panel->EndPlay();
    ShowResult(panel);
}

void BattleHost::HideBattleFieldPanel(SlayFieldPanel* panel) {
    (void)panel;
    LogSeamStandIn("battle host", "hide the battle panel");
}

bool BattleHost::IsPlayBack() { return false; }

BattleHost* GetBattleHost() { return seamSlot<BattleHost>().get(); }

void SetBattleHost(BattleHost* host) { seamSlot<BattleHost>().set(host); }
