#pragma once
// The local server's battles: a small deterministic rules engine of our
// own that fights two teams and writes the finished battle report the
// client plays back. The same teams and seed always give the same report.
// Pure functions; any thread.
//
// Rules, one round after another (at most kMaxRounds):
//
//   | step          | rule                                                         |
//   |---------------|--------------------------------------------------------------|
//   | turn order    | slots 0-8 in order, attacker before defender at each slot;   |
//   |               | units dead by their turn are passed over                     |
//   | target        | the living enemy in the actor's lane (slot % 3) nearest the  |
//   |               | front (lowest slot / 3), else the lowest living slot         |
//   | plain attack  | damage = attack x (90-110 %) - half the target's defence     |
//   |               | (magic defence against mystics), at least 1, times the       |
//   |               | fatigue factor 1 + (round - 1) / 5; the actor gains 100      |
//   |               | power, the target 50                                         |
//   | dice          | per hit: 8 % dodge (no damage), else 10 % critical (x 1.5), |
//   |               | else 10 % block (x 0.5)                                      |
//   | skill         | at 400 power and more instead of the plain attack; power     |
//   |               | back to 0. Infantry x 1.8 on the target; cavalry x 1.4 on    |
//   |               | the target and the unit behind it; spearmen x 1.2 on the     |
//   |               | whole lane; archers x 1.0 on up to three enemies; mystics    |
//   |               | heal every living unit of their side by 0.8 x attack         |
//   | outcome       | "atk_succ" 1; "def_succ" 1 when the action took: a heal, or  |
//   |               | an attack of which at least one target did not dodge         |
//   | end           | a side with no living unit loses; after kMaxRounds the side  |
//   |               | with the larger share of its health left wins (the defender  |
//   |               | on a tie) and "over_rounds" is set                           |
//
// Report: the format of the client's battle report parser, "atk" 0 for
// the attacker's actions, every status array complete (eight numbers).

#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>

namespace localserver {

class SampleTables;

const int kMaxRounds = 30;
const int kSkillPower = 400;

// One unit as it enters a battle.
struct Fighter {
    int unitId = 0;        // hero id (up to 1000) or monster id
    int level = 1;
    int soldierLevel = 1;
    int skillLevel = 1;    // 1-3
    int kind = 1;          // soldier kind 1-5
    int health = 1;
    int attack = 0;
    int defence = 0;
    int mdefence = 0;
};

struct BattleTeam {
    std::string name;
    std::string headpic;          // unit id as text
    std::map<int, Fighter> slots;  // grid slot 0-8 -> unit
};

// The hero at a level with its skill level; false for an unknown hero.
bool heroFighter(const SampleTables& tables, int heroId, int level, int skillLevel, Fighter& out);
// A monster as its table row gives it; false for an unknown monster.
bool monsterFighter(const SampleTables& tables, int monsterId, Fighter& out);

// Fights attacker against defender. Slots outside 0-8 are ignored; an
// empty team loses at once. The report's "success" is the attacker's win.
Json::Value fightBattle(const BattleTeam& attacker, const BattleTeam& defender, uint64_t seed, int battleId = 0);

}  // namespace localserver
