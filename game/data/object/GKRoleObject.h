#pragma once
// One hero the player owns: the server's record of it, its role.dat row,
// its images and colours, the equipment it wears by slot, and its derived
// stats (computed on request by the calc operations, cached for the Get
// operations). Its fight force is computed by the scripts.
// Main thread only.
#include <map>
#include <string>

#include "ccTypes.h"
#include "data/object/GKObject.h"

namespace cs {
class CSJsonDictionary;
}
struct SroleCfg;

// The server's record of one hero. Every value reads 0 when missing.
struct SRoleInfo {
    int id = 0;
    int xp = 0;  // cumulative experience
    int level = 0;
    int soldier_level = 0;  // advance grade
    int grouth = 0;         // trained growth
    int skill = 0;          // active skill
    int awake = 0;          // awakening level
    std::map<int, int> skill_levels;  // skill id -> level
    int fight_force = 0;
    int soul = 0;
    int soul_xp = 0;
    // "_attr", as the server sent them.
    int attack = 0;
    int mdefence = 0;
    int defence = 0;
    int health = 0;
    int block = 0;
    int critdamage = 0;
    int hit = 0;
    int miss = 0;
    int fortitude = 0;
    int unblock = 0;
    // "equip": instance ids of the worn items, 0 = empty slot.
    int weapon = 0;
    int shoes = 0;
    int hat = 0;
    int belt = 0;
    int armor = 0;
    int hufu = 0;
    int strong = 0;  // strengthening level
};

class CGKRoleObject : public CGKObject {
public:
    CGKRoleObject() = default;
    // Tells the hero list the hero is gone, then runs checkHero().
    ~CGKRoleObject() override;

    int GetType() override { return OBJECT_TYPE_ROLE; }
    // The record's id, -1 without a record.
    int GetID() override;

    // roles is the whole "role" object of the login data (borrowed); the
    // hero takes the member whose name is id, binds its row and announces
    // itself. A hero without any record stays unbound and silent.
    void Initial(cs::CSJsonDictionary* roles, int id);
    // Initial with the member already found (borrowed; null when no member
    // matched), for a caller that finds the members of many heroes at once.
    void InitialFromMember(const cs::CSJsonDictionary* member, int id);
    // hero is one hero record; this operation takes it (deletes it on every
    // path). Announces the hero only when role.dat has its id.
    void InitialEx(cs::CSJsonDictionary* hero, int id);
    // Moves the hero to newId: team entry, record id, row and the owner of
    // each worn item follow. Answers false, changing nothing, when the hero
    // has no record or role.dat has no row for newId. Called by the manager.
    bool ChangeRid(int newId);

    int GetRoleLevel();
    void SetLevel(int level);
    int GetCurrExp();
    void SetExp(int exp);
    // Adds experience and raises the level through the rolelevel.dat rows
    // while the cumulative experience reaches the current row's value; the
    // last level of the table is the cap.
    void AddExp(int exp);
    float GetExpPercent();
    int GetCurLvExp();
    int GetGrowth();
    void SetGrowth(int growth);
    int GetSoulLevel();
    void SetSoulLevel(int level);
    int GetSoulXp();
    void SetSoulXp(int exp);
    int GetGodLevel();
    void SetGodLevel(int level);
    int GetCurrActiveSkill();
    void SetActiveSkill(int skill);
    int GetRoleSoldierLevel();
    void SetSoldierLevel(int level);
    int GetStrengthLv();
    // Sets the strengthening level and tells the hero list ("strength").
    void SetStrengthLv(int level);
    int GetCurrSkillLevel(int skillId);
    int GetSkillOpenLevel(int skillLevel);
    int GetSoldierType();

    // Instance id worn in a slot ("weapon", "armor", "hat", "belt", "shoes",
    // "hufu"); 0 for any other name.
    int getEquipIdByType(std::string slot);
    void setEquipIdByType(std::string slot, int equipId);

    // The hero's id is in the player's team list.
    bool IsAssigned();
    // The scripts' getRoleFightForceById(row id), truncated; 0 when the call
    // fails or the hero has no row.
    int GetFightForce();
    // Always 0.
    int GetCurFightForce() { return 0; }

    int GetAttack() { return m_nAttack; }
    int GetDefence() { return m_nDefence; }
    int GetMDefence() { return m_nMDefence; }
    int GetHealth() { return m_nHealth; }
    int GetCritDamage() { return m_nCritDamage; }
    int GetFortitude() { return m_nFortitude; }
    int GetBlock() { return m_nBlock; }
    int GetMiss() { return m_nMiss; }
    int GetUnBlock() { return m_nUnblock; }
    int GetHit() { return m_nHit; }
    int GetPower() { return m_nPower; }

    // Compute, cache and return one derived stat. Without a row the table
    // parts count as 0.
    int calcAttack();
    int calcDefence();
    int calcMDefence();
    int calcHealth();
    int calcCritDamage();
    int calcFortitude();
    int calcBlock();
    int calcMiss();
    int calcUnblock();
    int calcHit();
    int calcPower();

    // A stat of the row's advance or strengthening bonuses at a level; 0
    // when the level or the stat is absent.
    int GetAdvanceStat(int level, std::string stat);
    int GetStrengthStat(int level, std::string stat);

    std::string GetRoleIcon(E_RESOURCE_TYPE kind);
    std::string GetRoleName();
    cocos2d::ccColor3B GetRoleNameColor();
    std::string GetRoleIcoBgImg();
    std::string GetRoleSoldierIco();
    std::string GetRoleSoldierTypeIcon();

    SRoleInfo* GetRoleInfo() { return m_pInfo; }
    SroleCfg* GetTableDefine() { return m_pRow; }

private:
    // Which stat getter of a worn item a sum reads.
    enum EquipStat {
        kAttack, kDefence, kMDefence, kHealth, kCritDamage, kFortitude,
        kBlock, kMiss, kUnblock, kHit, kPower
    };
    float equipPart(EquipStat stat);
    int mainStat(int base, int growth, EquipStat stat, const char* name, int factor);
    int secondaryStat(int base, EquipStat stat);
    void fillRecord(const cs::CSJsonDictionary& hero);
    void bindRow();
    SroleCfg* lookupRow();

    int m_nHeroId = 0;
    SRoleInfo* m_pInfo = nullptr;
    SroleCfg* m_pRow = nullptr;
    int m_nAttack = 0;
    int m_nDefence = 0;
    int m_nMDefence = 0;
    int m_nHealth = 0;
    int m_nCritDamage = 0;
    int m_nFortitude = 0;
    int m_nBlock = 0;
    int m_nMiss = 0;
    int m_nUnblock = 0;
    int m_nHit = 0;
    int m_nPower = 0;
};
