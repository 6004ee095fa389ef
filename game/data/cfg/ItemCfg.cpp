/*
 * Fills the five item containers from their table texts and parses the packed equipment cells.
 * Each InitData skips two header lines and takes lines of at least two cells, with missing cells
 * read as empty or 0. It appends a record to a deque so the record's address never moves, and
 * points both m_list and m_map at it.
 */
#include "data/cfg/ItemCfg.h"

#include <climits>
#include <cmath>

namespace {
// atof truncated toward zero, kept inside the int range.
int truncatedFloatCell(std::string_view s) {
    // Example: "12.9" gives 12, "-3.7" gives -3, and "1e3" gives 1000 where cfgAtoi would give 1;
    // nan and inf give 0.
    double v = cfgAtod(s);
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

void setSoldierFlag(int kind, int flags[5]) {
    // Only sets flags; the caller's array must start at zero, as SequipsCfg's does.
    if (kind >= 1 && kind <= 5) flags[kind - 1] = 1;
}
}  // namespace

void parseEquipSoldierTypes(std::string_view cell, int flags[5]) {
    size_t comma;
    // Each piece before a comma is one kind; in "1,,3" the empty piece reads as 0, which is
    // ignored.
    while ((comma = cell.find(',')) != std::string_view::npos) {
        setSoldierFlag(cfgAtoi(cell.substr(0, comma)), flags);
        cell.remove_prefix(comma + 1);
    }
    // The text after the last comma; an empty tail, as in "1,", adds nothing.
    if (!cell.empty()) setSoldierFlag(cfgAtoi(cell), flags);
}

std::map<std::string, int> parseEquipStatCell(std::string_view cell) {
    std::map<std::string, int> stats;
    size_t start = 0;
    // The loop runs once more for the piece after the last ";": "attack:10;defence:5" gives attack
    // 10 and defence 5, and an empty cell gives an empty map.
    while (start <= cell.size()) {
        size_t semi = cell.find(';', start);
        size_t end = semi == std::string_view::npos ? cell.size() : semi;
        std::string_view piece = cell.substr(start, end - start);
        size_t colon = piece.find(':');
        // The value after the colon goes through cfgAtoi, so "attack:" stores 0.
        if (colon != std::string_view::npos) stats[std::string(piece.substr(0, colon))] = cfgAtoi(piece.substr(colon + 1));
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return stats;
}

void SequipsCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        // Pointers to earlier records stay valid because growing a deque at its end never moves
        // its elements.
        m_store.emplace_back();
        SequipsCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.name = row.str(1);
        parseEquipSoldierTypes(row.str(2), r.soldierTypes);
        r.reqLevel = row.toInt(3);
        r.level = row.toInt(4);
        r.slot = row.str(5);
        r.cell6 = row.toInt(6);
        r.stats = parseEquipStatCell(row.str(7));
        r.extraFactor = row.toFloat(8);
        r.cell9 = row.toInt(9);
        // Read as a float and truncated, not as an int.
        r.cell10 = truncatedFloatCell(row.str(10));
        for (int k = 0; k < 3; ++k) r.cells11to13[k] = row.toInt(11 + k);
        r.gemSlots = row.toInt(14);
        r.cell15 = row.toInt(15);
        r.cell16 = row.toInt(16);
        r.cell17 = row.str(17);
        r.image = row.str(18);
        r.cell19 = row.str(19);
        r.sortKey = row.toInt(20);
        m_list.push_back(&r);
        // A repeated id keeps both records in m_list, while m_map points at the later one.
        m_map[r.id] = &r;
    });
}

void SequipextrastatCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SequipextrastatCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.cell1 = row.toInt(1);
        r.extra1 = row.toInt(2);
        r.extra2 = row.toInt(3);
        r.extra3 = row.toInt(4);
        r.cell5 = row.toInt(5);
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}

void SgemCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SgemCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.name = row.text(1);
        r.qualityWord = row.str(2);
        r.qualityLevel = row.toInt(3);
        r.attr = row.str(4);
        r.attrValue = row.toInt(5);
        r.cell6 = row.toInt(6);
        r.image = row.str(7);
        r.desc = row.text(8);
        r.sellPrice = row.toInt(9);
        r.cell10 = row.toInt(10);
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}

void SgemOpenCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SgemOpenCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.maxGemLevel = row.toInt(1);
        r.openDay = row.toInt(2);
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}

void SmaterialCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SmaterialCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.name = row.text(1);
        r.cell2 = row.str(2);
        r.qualityWord = row.str(3);
        r.sellPrice = row.toInt(4);
        r.cell5 = row.toInt(5);
        r.image = row.str(6);
        r.desc = row.text(7);
        r.canUse = row.toInt(8);
        r.canSell = row.toInt(9);
        r.showInBag = row.toInt(10);
        // Anything from the first "\r" of the cell on is dropped.
        r.kind = row.cutAtCR(11);
        r.useEffect = row.toFloat(12);
        r.mergeNum = row.toInt(13);
        r.cell14 = row.toInt(14);
        r.cell15 = row.toInt(15);
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}
