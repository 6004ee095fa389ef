#pragma once
// A finished battle as the game server reports it, and its parser. The
// client plays the report back and decides nothing itself. All records are
// plain values that own their texts and lists; a report is built by its
// caller, copied into the battle panel and dropped. Main thread only.
//
// The attacking side is drawn on the left ("home"), the defending side on
// the right. Grid slots are 0 to 8 on each side.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/battle/BattleTalk.h"

namespace cs {
class CSJsonDictionary;
}

// One unit of a team. Levels keep the full width of the report's numbers.
struct SBattleTeam {
    int id = 0;  // hero id up to 1000, monster id from 1001
    int level = 0;
    int soldier_level = 0;  // soldier rank: chooses the soldier figures
    int power = 0;          // anger at the start
    int health = 0;         // health at the start and full health
    int skill = 0;          // skill level shown in the unit tip
    int awake = 0;          // god value of a hero (above 0: single-figure god unit)
    int visible = 0;        // 1: on the field from the start (parsed with default 1)
};

// A unit's state after an action:
// [0] status bits (bit 0 dead, bits 1-31 active debuffs), [1] hit-back slot
// (0-8 moves the unit there, anything else none), [2] health, [3] signed
// health change shown as a flying number, [4] power (400+: skill ready),
// [5] kind of the flying number, [6] change of the side's health bar,
// [7] life-steal amount shown as a heal when 1 or more.
typedef std::array<int, 8> UnitStatus;

// One action. A default record is all zero and empty (visible 0 too).
struct SSingleAtkInfo {
    std::vector<STalks> talks;  // lines shown before the action
    bool atk = false;           // the actor belongs to the attacking (left) side
    int atk_pos = 0;            // actor's slot on its side
    std::map<int, UnitStatus> atk_status;  // actor-side units after the action
    std::vector<int> def_pos;              // target slots; the actor moves to the first
    std::map<int, UnitStatus> def_status;  // target-side units after the action
    bool isself = false;  // works on the actor's own side (heal or buff)
    int skill = 0;        // 0 the plain attack
    int bomb = 0;         // non-zero: actor-side units in atk_status take part
    int atk_succ = 0;
    int def_succ = 0;
    int visible = 0;  // 1: the actor is to be visible (parsed with default 1)
};

class CBattleReport {
public:
    std::string atk_headpic;  // unit id as text; empty: the player's strongest hero
    std::string atk_name;
    std::map<int, SBattleTeam> atk_team;
    int atk_team_health = 0;
    int def_headpic = 0;
    std::string def_name;
    std::map<int, SBattleTeam> def_team;
    int def_team_health = 0;
    int boss_blood = 0;
    bool over_rounds = false;
    bool success = false;  // the attacking side (the player) won
    bool guide = false;
    int battleId = 0;
    std::vector<std::vector<SSingleAtkInfo>> rounds;  // actions in playing order

    // Fills the report from a parsed report object. The origin (where the
    // battle comes from) selects the scripted dialogue lines; the flag is
    // not used. Malformed parts read as their defaults or are skipped.
    void FillData(cs::CSJsonDictionary* report, int origin, bool unused);

    // Fills a team from the named member of the report object. A member name
    // is read as a decimal number (leading part; non-numeric names give 0);
    // members whose number is not a slot 0 to 8 or whose value is not an
    // object are skipped; an existing entry is overwritten field by field.
    static void FillTeamMap(cs::CSJsonDictionary* report, const char* key, std::map<int, SBattleTeam>& team);

    // Fills the rounds from the "rounds" object (members numbered 1 to n,
    // names read as decimal numbers like slot names) and adds
    // the scripted dialogue lines of the origin. Takes ownership of rounds
    // and deletes it; null means no rounds.
    void FillRoundsData(cs::CSJsonDictionary* rounds, int origin, bool side);

    // Fills one action from a record object; the attacker-side flag is set
    // when the record's "atk" (default 0) equals side.
    static void RetrieveSingleAtkInfo(cs::CSJsonDictionary* record, int side, SSingleAtkInfo& info);

private:
    void addScriptedLines(int origin, int round);
};
