/*
 * Reads the client's tab-separated table files into maps and lists, then answers lookups from
 * them. Each file has two header rows, then one row per line, usually keyed by its first cell as a
 * number. load reads all ten files before filling anything, so a missing file or a file with no
 * long-enough row leaves the instance untouched. Lookups answer null, 0, an empty string or the
 * fallback for an absent key, except level, which clamps to the highest row.
 */
#include "SampleTables.h"

#include <cstdlib>
#include <functional>

#include "DataDir.h"

namespace localserver {

namespace {

typedef std::vector<std::string> Cells;

// Keeps every piece, empty ones included: "a\tb\n" split on '\n' gives {"a\tb", ""}, and empty
// text gives one empty part.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The data rows of a table file (two header rows), cells without a line
// end's "\r". Rows with fewer than minCells cells are skipped.
bool readRows(const std::string& dataDir, const char* name, size_t minCells, std::vector<Cells>& rows,
              std::string& error) {
    std::string text;
    if (!readWholeFile(dataDir + "/" + name, text)) {
        error = std::string("table ") + dataDir + "/" + name + " cannot be read";
        return false;
    }
    std::vector<std::string> lines = split(text, '\n');
    // Starting at 2 skips the two header rows; a trailing newline's empty last line has one cell
    // and is dropped by the minCells test.
    for (size_t i = 2; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Cells cells = split(line, '\t');
        // The minCells test is what lets load index cells such as c[5] or c[7] directly.
        if (cells.size() >= minCells) rows.push_back(cells);
    }
    if (rows.empty()) {
        error = std::string("table ") + dataDir + "/" + name + " has no rows";
        return false;
    }
    return true;
}

// A missing cell or non-numeric text reads as 0.
int num(const Cells& c, size_t i) { return i < c.size() ? std::atoi(c[i].c_str()) : 0; }

}  // namespace

bool SampleTables::load(const std::string& dir, std::string& error) {
    std::vector<Cells> roles, monsters, levels, mines, buy, global, skills, materials, gems, equips;
    // The && chain stops at the first failing table, so error names that file alone.
    bool ok = readRows(dir, "role.dat", 22, roles, error) && readRows(dir, "monsters.dat", 22, monsters, error) &&
              readRows(dir, "level.dat", 9, levels, error) && readRows(dir, "mine.dat", 5, mines, error) &&
              readRows(dir, "buy.dat", 4, buy, error) && readRows(dir, "global.dat", 3, global, error) &&
              readRows(dir, "skill.dat", 6, skills, error) && readRows(dir, "material.dat", 2, materials, error) &&
              readRows(dir, "gem.dat", 2, gems, error) && readRows(dir, "equips.dat", 6, equips, error);
    if (!ok) return false;
    for (const Cells& c : roles) {
        // operator[] lets a later row with the same id overwrite an earlier one; heroes keep
        // level, soldierLevel and skillLevel at 1.
        UnitRow& u = m_heroes[num(c, 0)];
        u.id = num(c, 0);
        u.name = c[1];
        u.kind = num(c, 3);
        u.health = num(c, 5), u.healthGrowth = num(c, 6);
        u.attack = num(c, 7), u.attackGrowth = num(c, 8);
        u.defence = num(c, 9), u.defenceGrowth = num(c, 10);
        u.mdefence = num(c, 11), u.mdefenceGrowth = num(c, 12);
    }
    // Monster cells 6-9 (which the client does not read) hold their fighting values.
    for (const Cells& c : monsters) {
        // Monsters' growth fields stay 0, so their values do not change with level.
        UnitRow& u = m_monsters[num(c, 0)];
        u.id = num(c, 0);
        u.name = c[1];
        u.level = num(c, 2), u.kind = num(c, 3), u.soldierLevel = num(c, 4), u.skillLevel = num(c, 5);
        u.health = num(c, 6), u.attack = num(c, 7), u.defence = num(c, 8), u.mdefence = num(c, 9);
    }
    for (const Cells& c : levels) {
        LevelRow& l = m_levels[num(c, 0)];
        l.level = num(c, 0), l.exp = num(c, 1), l.maxFighters = num(c, 2);
        l.foodCap = num(c, 3), l.foodPerHour = num(c, 4);
        // Cells 5 and 6 are not read; the gold factor comes from cell 7 as a float.
        l.goldFactor = static_cast<float>(std::atof(c[7].c_str()));
    }
    // Cell 3 is skipped: truceSeconds comes from cell 4.
    for (const Cells& c : mines) m_mines[num(c, 0)] = MineRow{num(c, 0), num(c, 1), num(c, 2), num(c, 4)};
    // Keyed by the try count in cell 0, the price in cell 3.
    for (const Cells& c : buy) m_buy[num(c, 0)] = num(c, 3);
    // emplace keeps the first row of a duplicate name, unlike the operator[] maps, where the last
    // row wins.
    for (const Cells& c : global) m_settings.emplace(c[1], c[2]);
    // Keyed by (kind, skill level) from cells 0 and 1, with the name in cell 5; a duplicate pair
    // keeps its first name.
    for (const Cells& c : skills) m_skills.emplace(std::make_pair(num(c, 0), num(c, 1)), c[5]);
    // These lists keep file order and any duplicate ids.
    for (const Cells& c : materials) m_materials.push_back(num(c, 0));
    for (const Cells& c : gems) m_gems.push_back(num(c, 0));
    for (const Cells& c : equips) m_equipSlots[num(c, 0)] = c[5];
    if (m_heroes.empty() || m_levels.empty()) {
        error = "tables under " + dir + " hold no heroes or no levels";
        return false;
    }
    return true;
}

const UnitRow* SampleTables::hero(int id) const {
    auto it = m_heroes.find(id);
    return it == m_heroes.end() ? nullptr : &it->second;
}

const UnitRow* SampleTables::monster(int id) const {
    auto it = m_monsters.find(id);
    return it == m_monsters.end() ? nullptr : &it->second;
}

const LevelRow& SampleTables::level(int level) const {
    auto it = m_levels.find(level);
    // rbegin needs a non-empty map, so this needs a successful load; with rows up to 60, level(75)
    // answers row 60.
    return it != m_levels.end() ? it->second : m_levels.rbegin()->second;
}

const MineRow* SampleTables::mine(int type) const {
    auto it = m_mines.find(type);
    return it == m_mines.end() ? nullptr : &it->second;
}

int SampleTables::buyPrice(int n) const {
    auto it = m_buy.find(n);
    return it == m_buy.end() ? 0 : it->second;
}

double SampleTables::setting(const std::string& name, double fallback) const {
    auto it = m_settings.find(name);
    // An empty value falls back, but non-numeric text gives 0.0, not the fallback.
    return it == m_settings.end() || it->second.empty() ? fallback : std::atof(it->second.c_str());
}

std::string SampleTables::skillName(int kind, int skillLevel) const {
    auto it = m_skills.find(std::make_pair(kind, skillLevel));
    return it == m_skills.end() ? std::string() : it->second;
}

}  // namespace localserver
