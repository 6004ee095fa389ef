/*
 * Keeps the installed battle entry in a slot shared by its getter and setter; the default methods
 * only log what they were asked to do.
 */
#include "core/services/BattleEntry.h"

#include <string>

#include "core/services/SeamSlot.h"

BattleEntry* GetBattleEntry() { return seamSlot<BattleEntry>().get(); }

void SetBattleEntry(BattleEntry* entry) { seamSlot<BattleEntry>().set(entry); }

void BattleEntry::loadBattleForPlay(cs::CSJsonDictionary* report, int skipMode, int origin, bool guide) {
    // Logs a summary such as "play a report skip 1 origin 2 guide"; the report's contents are not
    // read.
    LogSeamStandIn("battle entry", std::string("play ") + (report ? "a report" : "no report") + " skip " +
                                       std::to_string(skipMode) + " origin " + std::to_string(origin) +
                                       (guide ? " guide" : ""));
}

void BattleEntry::clearAwardView() { LogSeamStandIn("battle entry", "clear awards"); }
