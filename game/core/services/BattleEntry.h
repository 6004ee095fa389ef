// Seam: the way into battle playback from a parsed battle report
// (LoadBattleForPlay) and the last battle's award list (CBattleData). The
// gold-mine robbery and other features start their battles through here,
// so their tests can record what they hand over. The default logs; the
// battle entry installs the real one at start-up.
//
// Ownership: SetBattleEntry does not take the implementation; it must
// outlive its installation. The report is borrowed for the call: the caller
// keeps and deletes it. Main thread only.
#pragma once

namespace cs {
class CSJsonDictionary;
}

class BattleEntry {
public:
    virtual ~BattleEntry() = default;
    // Parses the report, opens the battle panel with the skip mode and the
    // origin and starts the playback. A null report does nothing.
    virtual void loadBattleForPlay(cs::CSJsonDictionary* report, int skipMode, int origin, bool guide);
    // Empties the award list kept for the scripts (CBattleData::clearAwardView).
    virtual void clearAwardView();
};

// The battle entry in use; never null.
BattleEntry* GetBattleEntry();
// Installs a battle entry (not owned); null restores the logging default.
void SetBattleEntry(BattleEntry* entry);
