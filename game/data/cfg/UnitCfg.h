#pragma once
// Fighting-unit tables: heroes ("role.dat"), hero levels ("rolelevel.dat"),
// monsters ("monsters.dat"), soldier kinds ("soldier.dat"), skills
// ("skill.dat") and skill effects ("skilleffect.dat").
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/cfg/CfgRow.h"

// Bonus stats by stat name ("attack", "defence", "mdefence", "health"...).
typedef std::map<std::string, int> StatMap;

struct SroleCfg {
    int id = 0;
    std::string name;
    int quality = -1;
    int soldierType = 0;
    int cell4 = 0;
    int baseHealth = 0;
    int healthGrowth = 0;
    int baseAttack = 0;
    int attackGrowth = 0;
    int baseDefence = 0;
    int defenceGrowth = 0;
    int baseMDefence = 0;
    int mdefenceGrowth = 0;
    int block = 0;
    int fortitude = 0;
    int hit = 0;
    int unblock = 0;
    int critDamage = 0;
    int miss = 0;
    int attackTrainFactor = 0;
    int defenceTrainFactor = 0;
    int healthTrainFactor = 0;
    std::string image;
    int cells23to28[6] = {0, 0, 0, 0, 0, 0};
    int god = 0;
    std::string godRes;
    // Advance level 1-14 and strengthening level 1-10 to their bonus stats;
    // every level has an entry, possibly empty.
    std::map<int, StatMap> advanceStats;
    std::map<int, StatMap> strengthStats;
};

struct SrolelevelCfg {
    int level = 0;
    int exp = 0;
    int cell2 = 0;
};

struct SmonsterCfg {
    int id = 0;
    std::string name;
    int level = 0;
    int soldierType = 0;
    int soldierLevel = 0;
    int skillLevel = 0;
    int cells6to17[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string image;
    int god = 0;
    std::string godRes;
    int quality = -1;
};

struct SsoldierCfg {
    int soldierType = 0;
    int level = 0;
    int cell2 = 0;
    int cell3 = 0;
    int cell4 = 0;
    std::string cell6;
    std::string cell7;
    int cell8 = 0;
    std::string cell10;
    std::string title;
    std::string model;
};

struct SskillCfg {
    int soldierType = 0;
    int skillLevel = 0;
    int openLevel = 0;
    int cell3 = 0;
    std::string cell4;
    std::string name;
    std::string cell6;
    int screenEffect = 0;
};

struct SskilleffectCfg {
    int soldierType = 0;
    int skill = 0;
    int cell2 = 0;
    int variant = 0;
    int cell4 = 0;
    std::string effectKind;
    int cell6 = 0;
    int cell7 = 0;
    std::string cell8;
    int cell9 = 0;
    int cell10 = 0;
    std::string cell11;
    int cell12 = 0;
};

// Containers. m_list holds every accepted row in file order; m_map the
// row of each id (a later row replaces an earlier one).
class SroleCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SroleCfg*> m_list;
    std::map<int, SroleCfg*> m_map;

private:
    std::deque<SroleCfg> m_store;
};

class SrolelevelCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SrolelevelCfg*> m_list;
    std::map<int, SrolelevelCfg*> m_map;

private:
    std::deque<SrolelevelCfg> m_store;
};

class SmonsterCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    std::vector<SmonsterCfg*> m_list;
    std::map<int, SmonsterCfg*> m_map;

private:
    std::deque<SmonsterCfg> m_store;
};

// List-only containers: lookups scan m_list and the first match wins.
class SsoldierCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    SsoldierCfg* find(int soldierType, int level) const;
    std::vector<SsoldierCfg*> m_list;

private:
    std::deque<SsoldierCfg> m_store;
};

class SskillCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    SskillCfg* find(int soldierType, int skillLevel) const;
    std::vector<SskillCfg*> m_list;

private:
    std::deque<SskillCfg> m_store;
};

class SskilleffectCfgContainer : public IBaseData {
public:
    void InitData(std::string text) override;
    // Matches cells 0, 1 and 3 (soldier type, skill, variant).
    SskilleffectCfg* find(int soldierType, int skill, int variant) const;
    std::vector<SskilleffectCfg*> m_list;

private:
    std::deque<SskilleffectCfg> m_store;
};

// Parses a hero stat cell: pairs "name:value" separated by ",", double
// quotes ignored, a repeated name keeps its first value.
StatMap parseRoleStatCell(std::string_view cell);
