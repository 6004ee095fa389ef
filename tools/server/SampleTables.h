#pragma once
// The configuration tables the local server plays by, read from the same
// files the client ships ("<resources>/data/*.dat"), so both sides agree
// on heroes, monsters, levels, mines and prices. Read once at start; then
// read-only, so any thread may use a loaded instance.

#include <map>
#include <string>
#include <vector>

namespace localserver {

// A fighting unit's table values. Heroes grow per level above 1; monsters
// have fixed values (their growth is 0).
struct UnitRow {
    int id = 0;
    std::string name;
    int kind = 1;          // soldier kind 1-5; 4 and 5 fight from range
    int level = 1;         // monsters: their level; heroes: 1
    int soldierLevel = 1;  // monsters only
    int skillLevel = 1;    // monsters only
    int health = 0, healthGrowth = 0;
    int attack = 0, attackGrowth = 0;
    int defence = 0, defenceGrowth = 0;
    int mdefence = 0, mdefenceGrowth = 0;
};

struct LevelRow {
    int level = 0;
    int exp = 0;
    int maxFighters = 0;
    int foodCap = 0;
    int foodPerHour = 0;
    float goldFactor = 1.0f;
};

struct MineRow {
    int type = 0;
    int baseOutput = 0;
    int costRate = 0;  // percent of the robbable gold a robbery costs
    int truceSeconds = 0;
};

class SampleTables {
public:
    // Reads the tables under dataDir ("<resources>/data"). False, with the
    // missing file or empty table named in error, when a table the server
    // needs is absent.
    bool load(const std::string& dataDir, std::string& error);

    const UnitRow* hero(int id) const;
    const UnitRow* monster(int id) const;
    // The row of the level, or the highest row for a level beyond the table.
    const LevelRow& level(int level) const;
    const MineRow* mine(int type) const;
    // Cash price of the n-th bought try (1-based); 0 = not offered.
    int buyPrice(int n) const;
    // A named setting of "global.dat" as a number, or the fallback.
    double setting(const std::string& name, double fallback) const;
    // Name of the skill of a soldier kind at a skill level ("" when none).
    std::string skillName(int kind, int skillLevel) const;

    const std::map<int, UnitRow>& heroes() const { return m_heroes; }
    const std::map<int, UnitRow>& monsters() const { return m_monsters; }
    const std::vector<int>& materialIds() const { return m_materials; }
    const std::vector<int>& gemIds() const { return m_gems; }
    // Equipment table id -> slot word ("weapon", "armor" ...).
    const std::map<int, std::string>& equipSlots() const { return m_equipSlots; }
    int maxLevel() const { return m_levels.empty() ? 1 : m_levels.rbegin()->first; }

private:
    std::map<int, UnitRow> m_heroes;
    std::map<int, UnitRow> m_monsters;
    std::map<int, LevelRow> m_levels;
    std::map<int, MineRow> m_mines;
    std::map<int, int> m_buy;
    std::map<std::string, std::string> m_settings;
    std::map<std::pair<int, int>, std::string> m_skills;
    std::vector<int> m_materials;
    std::vector<int> m_gems;
    std::map<int, std::string> m_equipSlots;
};

}  // namespace localserver
