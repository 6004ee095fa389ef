#pragma once
// Seam: what the battle panel asks of the battle entry that opened it
// (showing the result screen, skipping, closing the panel, whether the
// battle is a replay). The default logs, answers "not a replay", and skips
// by stopping the panel and showing the result; the battle entry installs
// the real one at start-up.
//
// Ownership: SetBattleHost does not take the implementation; it must
// outlive its installation. The battle (battle/HostedBattle.h, the panel)
// is borrowed for each call. Main thread only.

class HostedBattle;

class BattleHost {
public:
    virtual ~BattleHost() = default;
    // The result screen of the battle the panel played (victory or defeat).
    virtual void ShowResult(HostedBattle* battle);
    // Ends the playback at once and shows the result.
    virtual void SkipPlay(HostedBattle* battle);
    // Closes the battle panel (the end of a guide battle).
    virtual void HideBattleFieldPanel(HostedBattle* battle);
    // The battle is a replay (skipping is always allowed).
    virtual bool IsPlayBack();
};

// The host in use; never null.
BattleHost* GetBattleHost();
// Installs a host (not owned); null restores the logging default.
void SetBattleHost(BattleHost* host);
