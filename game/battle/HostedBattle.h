#pragma once
// What the battle host may ask of the battle it hosts: its outcome and the
// end of its playback. The battle panel implements it, so the host (and
// its logging default) needs no knowledge of the panel.
//
// Ownership: borrowed for each call; never deleted through this interface.
// Main thread only.

class HostedBattle {
public:
    // The report of the battle says the left side won.
    virtual bool isVictory() const = 0;
    // Stops the playback (and a skill cut-in) at once.
    virtual void EndPlay() = 0;

protected:
    ~HostedBattle() = default;
};
