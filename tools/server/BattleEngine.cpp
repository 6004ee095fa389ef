/*
 * Fights two teams on a nine-slot grid and records every action as JSON. sideOf turns each team
 * into a map of Units. fightBattle then runs rounds in which act picks targets with targetsOf,
 * applies strike or a heal, and appends a record built with statusOf. One Dice, seeded once per
 * battle, is shared by all these calls, so each report depends on the exact order of dice rolls.
 * heroFighter and monsterFighter build Fighters from table rows.
 */
#include "BattleEngine.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "SampleTables.h"

namespace localserver {

namespace {

const int kNumberNormal = 0, kNumberDodge = 2, kNumberCritical = 3, kNumberBlock = 4;

// xorshift64*: fixed arithmetic, so a seed means the same battle on every
// platform and library.
class Dice {
public:
    // A zero state would keep xorshift at zero forever, so a zero seed is replaced by a fixed
    // nonzero constant.
    explicit Dice(uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ULL) {}
    // 0 to n - 1.
    int below(int n) {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        // n must be positive; the top 31 bits of the multiplied state are reduced modulo n.
        return static_cast<int>((m_state * 0x2545F4914F6CDD1DULL >> 33) % static_cast<uint64_t>(n));
    }

private:
    uint64_t m_state;
};

struct Unit {
    Fighter f;
    int health = 0;
    int power = 0;
    bool alive() const { return health > 0; }
};

typedef std::map<int, Unit> Side;

struct Hit {
    int slot;
    int change;  // signed health change
    int numberKind;
};

Json::Value statusOf(const Unit& u, int change, int numberKind) {
    Json::Value s(Json::arrayValue);
    // The eight numbers, in order: 1 when dead else 0, -1, current health, the change, current
    // power, the number kind, the change again, 0.
    for (int v : {u.alive() ? 0 : 1, -1, u.health, change, u.power, numberKind, change, 0}) s.append(v);
    return s;
}

Json::Value teamJson(const Side& side) {
    Json::Value team(Json::objectValue);
    for (const auto& entry : side) {
        const Fighter& f = entry.second.f;
        Json::Value u;
        u["id"] = f.unitId;
        u["level"] = f.level;
        u["soldier_level"] = f.soldierLevel;
        // Every unit is listed with power 0 and its starting health, which sideOf raised to at
        // least 1.
        u["power"] = 0;
        u["health"] = f.health;
        u["skill"] = f.skillLevel;
        u["awake"] = 0;
        u["visible"] = 1;
        team[std::to_string(entry.first)] = u;
    }
    return team;
}

int totalHealth(const Side& side, bool current) {
    long long sum = 0;
    for (const auto& e : side) sum += current ? e.second.health : e.second.f.health;
    // Summed in 64 bits and clamped to the int range, so large teams cannot overflow.
    return static_cast<int>(std::min<long long>(sum, 2147483647LL));
}

bool anyAlive(const Side& side) {
    for (const auto& e : side)
        if (e.second.alive()) return true;
    return false;
}

int frontTarget(const Side& enemies, int lane) {
    for (int line = 0; line < 3; ++line) {
        // The lane is slot % 3 and rows are tried front to back; an actor in slot 7 tries enemy
        // slots 1, 4, then 7.
        auto it = enemies.find(line * 3 + lane);
        if (it != enemies.end() && it->second.alive()) return it->first;
    }
    // Map order makes the fallback the lowest living slot; -1 means no enemy is alive.
    for (const auto& e : enemies)
        if (e.second.alive()) return e.first;
    return -1;
}

// The targets of one action (first the main target).
std::vector<int> targetsOf(const Unit& actor, int actorSlot, const Side& enemies, bool skill, Dice& dice) {
    int main = frontTarget(enemies, actorSlot % 3);
    std::vector<int> targets{main};
    // A plain attack, or a side with no living enemy, gives only the main target, which may be -1;
    // act skips it.
    if (!skill || main < 0) return targets;
    auto living = [&enemies](int slot) {
        auto it = enemies.find(slot);
        return it != enemies.end() && it->second.alive();
    };
    switch (actor.f.kind) {
    case 2:  // the unit behind the target
        // main + 3 is the same lane one row further back; the bound keeps it inside slots 0-8.
        if (main + 3 <= 8 && living(main + 3)) targets.push_back(main + 3);
        break;
    case 3:  // the whole lane
        for (int slot = main % 3; slot <= 8; slot += 3)
            if (slot != main && living(slot)) targets.push_back(slot);
        break;
    case 4: {  // up to two more enemies, chosen by the dice
        std::vector<int> others;
        for (const auto& e : enemies)
            if (e.second.alive() && e.first != main) others.push_back(e.first);
        for (int n = 0; n < 2 && !others.empty(); ++n) {
            // Each pick is removed from others, so no enemy is hit twice, and below() only ever
            // sees a non-empty count.
            int pick = dice.below(static_cast<int>(others.size()));
            targets.push_back(others[pick]);
            others.erase(others.begin() + pick);
        }
        break;
    }
    default:
        break;
    }
    return targets;
}

double skillFactor(int kind) {
    switch (kind) {
    case 1: return 1.8;
    case 2: return 1.4;
    case 3: return 1.2;
    default: return 1.0;
    }
}

Hit strike(const Unit& actor, Unit& target, int slot, double factor, int round, Dice& dice) {
    // Dice order is dodge, then the 90-110 % spread, then the critical/block roll; changing it
    // changes every report for a seed. A dodge leaves both units untouched.
    if (dice.below(100) < 8) return Hit{slot, 0, kNumberDodge};
    int defence = actor.f.kind == 5 ? target.f.mdefence : target.f.defence;
    double base = actor.f.attack * (90 + dice.below(21)) / 100.0 - defence / 2.0;
    // Attack 200 at 100 % against defence 100 gives 150. In round 6 the fatigue factor is 1 + 5 /
    // 5.0 = 2, giving 300 before critical or block.
    double damage = std::max(1.0, base) * factor * (1.0 + (round - 1) / 5.0);
    int kind = kNumberNormal;
    int roll = dice.below(100);
    if (roll < 10) {
        damage *= 1.5, kind = kNumberCritical;
    } else if (roll < 20) {
        damage *= 0.5, kind = kNumberBlock;
    }
    int amount = static_cast<int>(std::min(damage, 1e9));
    // At least 1 and at most the target's remaining health, so the change never overshoots.
    // Targets are alive here, so health is at least 1.
    amount = std::max(1, std::min(amount, target.health));
    target.health -= amount;
    target.power = std::min(target.power + 50, 1000);
    return Hit{slot, -amount, kind};
}

// One action of the unit in slot on its side; appends its record.
void act(Side& own, Side& enemies, int slot, bool attackerActs, int round, Dice& dice, Json::Value& records) {
    // own always holds slot, because fightBattle only calls act for a slot it found alive.
    Unit& actor = own[slot];
    const bool skill = actor.power >= kSkillPower;
    const bool heal = skill && actor.f.kind == 5;
    Json::Value record;
    record["atk"] = attackerActs ? 0 : 1;
    record["atk_pos"] = slot;
    // Skill levels 1-3 are written as 1, 3 and 5.
    record["skill"] = skill ? actor.f.skillLevel * 2 - 1 : 0;
    record["isself"] = heal ? 1 : 0;
    Json::Value defPos(Json::arrayValue), defStatus(Json::objectValue);
    // A heal always takes; an attack takes when a target did not dodge.
    bool landed = heal;
    if (heal) {
        for (auto& e : own) {
            if (!e.second.alive()) continue;
            // Capped at each unit's missing health, so units at full health get 0; the healer is
            // among the units healed.
            int amount = std::min(static_cast<int>(actor.f.attack * 0.8), e.second.f.health - e.second.health);
            e.second.health += amount;
            defPos.append(e.first);
            defStatus[std::to_string(e.first)] = statusOf(e.second, amount, kNumberNormal);
        }
    } else {
        for (int t : targetsOf(actor, slot, enemies, skill, dice)) {
            if (t < 0) continue;
            // t comes from targetsOf, which returns only existing enemy slots, so this never
            // inserts a unit.
            Unit& target = enemies[t];
            Hit hit = strike(actor, target, t, skill ? skillFactor(actor.f.kind) : 1.0, round, dice);
            landed = landed || hit.numberKind != kNumberDodge;
            defPos.append(t);
            defStatus[std::to_string(t)] = statusOf(target, hit.change, hit.numberKind);
        }
    }
    // A skill spends all power; otherwise power grows by 100 up to 1000, so four plain actions
    // reach kSkillPower.
    actor.power = skill ? 0 : std::min(actor.power + 100, 1000);
    record["atk_succ"] = 1;
    record["def_succ"] = landed ? 1 : 0;
    record["def_pos"] = defPos;
    record["def_status"] = defStatus;
    Json::Value atkStatus(Json::objectValue);
    atkStatus[std::to_string(slot)] = statusOf(actor, 0, kNumberNormal);
    record["atk_status"] = atkStatus;
    records.append(record);
}

Side sideOf(const BattleTeam& team) {
    Side side;
    for (const auto& e : team.slots) {
        if (e.first < 0 || e.first > 8) continue;
        Unit u;
        u.f = e.second;
        // Raising health to at least 1 makes every entered unit start alive.
        u.f.health = std::max(1, u.f.health);
        u.health = u.f.health;
        side[e.first] = u;
    }
    return side;
}

}  // namespace

bool heroFighter(const SampleTables& tables, int heroId, int level, int skillLevel, Fighter& out) {
    const UnitRow* row = tables.hero(heroId);
    if (!row) return false;
    // Growth applies once per level above 1, so a level 10 hero adds 9 times each growth value.
    // Soldier level is 1 below level 20, 2 from 20 to 39 and 3 from 40.
    int grown = std::max(0, level - 1);
    out = Fighter();
    out.unitId = heroId;
    out.level = level;
    out.soldierLevel = std::min(3, 1 + level / 20);
    out.skillLevel = std::max(1, std::min(3, skillLevel));
    out.kind = row->kind;
    out.health = row->health + row->healthGrowth * grown;
    out.attack = row->attack + row->attackGrowth * grown;
    out.defence = row->defence + row->defenceGrowth * grown;
    out.mdefence = row->mdefence + row->mdefenceGrowth * grown;
    return true;
}

bool monsterFighter(const SampleTables& tables, int monsterId, Fighter& out) {
    const UnitRow* row = tables.monster(monsterId);
    if (!row) return false;
    out = Fighter();
    out.unitId = monsterId;
    out.level = row->level;
    out.soldierLevel = row->soldierLevel;
    out.skillLevel = std::max(1, std::min(3, row->skillLevel));
    out.kind = row->kind;
    out.health = row->health;
    out.attack = row->attack;
    out.defence = row->defence;
    out.mdefence = row->mdefence;
    return true;
}

Json::Value fightBattle(const BattleTeam& attacker, const BattleTeam& defender, uint64_t seed, int battleId) {
    Side atk = sideOf(attacker), def = sideOf(defender);
    Dice dice(seed);
    Json::Value report;
    report["battleId"] = battleId;
    report["guide"] = 0;
    report["boss_blood"] = 0;
    report["atk_name"] = attacker.name;
    report["atk_headpic"] = attacker.headpic;
    report["atk_team"] = teamJson(atk);
    report["atk_team_health"] = totalHealth(atk, false);
    report["def_name"] = defender.name;
    // The attacker's headpic is written as text, but the defender's is parsed to a number with
    // atoi.
    report["def_headpic"] = std::atoi(defender.headpic.c_str());
    report["def_team"] = teamJson(def);
    report["def_team_health"] = totalHealth(def, false);
    Json::Value rounds(Json::objectValue);
    int round = 1;
    for (; round <= kMaxRounds && anyAlive(atk) && anyAlive(def); ++round) {
        Json::Value records(Json::arrayValue);
        // The slot loop stops as soon as one side is wiped out, and a defender acts only while the
        // attacker still has a living unit.
        for (int slot = 0; slot <= 8 && anyAlive(atk) && anyAlive(def); ++slot) {
            auto a = atk.find(slot);
            if (a != atk.end() && a->second.alive()) act(atk, def, slot, true, round, dice, records);
            auto d = def.find(slot);
            if (d != def.end() && d->second.alive() && anyAlive(atk)) act(def, atk, slot, false, round, dice, records);
        }
        rounds[std::to_string(round)] = records;
    }
    bool decided = !anyAlive(atk) || !anyAlive(def);
    bool success;
    if (decided) {
        success = anyAlive(atk);
    } else {
        // Shares of health left, compared without division.
        long long a = static_cast<long long>(totalHealth(atk, true)) * std::max(1, totalHealth(def, false));
        long long d = static_cast<long long>(totalHealth(def, true)) * std::max(1, totalHealth(atk, false));
        success = a > d;
    }
    report["rounds"] = rounds;
    report["over_rounds"] = decided ? 0 : 1;
    report["success"] = success ? 1 : 0;
    return report;
}

}  // namespace localserver
