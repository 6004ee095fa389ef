/*
 * Fills the player and settings containers from table text. Each InitData passes the text to
 * forEachTableRow, which calls the lambda once for each accepted row. The lambda appends a record
 * to the private deque m_store, fills it from cells by fixed index, and stores its address in
 * m_list and, for keyed tables, in m_map. A deque is used because appending never moves earlier
 * elements, so pointers taken for earlier rows stay valid while later rows are added. Setting
 * names are trimmed when loaded, so findFirst and findLast compare against trimmed names.
 */
#include "data/cfg/PlayerCfg.h"

// Example: "  gold cap " becomes "gold cap". begin is the first non-space and end is the last, and
// the length end - begin + 1 keeps the characters at both ends.
std::string stripSettingName(std::string_view s) {
    size_t begin = s.find_first_not_of(' ');
    // An empty view also returns here, as an empty string.
    if (begin == std::string_view::npos) return std::string(s);
    // This cannot be npos, because begin already found a non-space.
    size_t end = s.find_last_not_of(' ');
    return std::string(s.substr(begin, end - begin + 1));
}

void SlevelCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        // The record is built in place, so r refers to the stored element whose address is kept
        // below.
        m_store.emplace_back();
        SlevelCfg& r = m_store.back();
        r.level = row.toInt(0);
        r.exp = row.toInt(1);
        r.maxFighters = row.toInt(2);
        r.foodCap = row.toInt(3);
        r.foodPerHour = row.toInt(4);
        r.cell5 = row.toInt(5);
        r.cell6 = row.toInt(6);
        // Cell 7 is the only cell of this table read as a float.
        r.goldFactor = row.toFloat(7);
        r.roleSeats = row.toInt(8);
        m_list.push_back(&r);
        m_map[r.level] = &r;
    });
}

void SglobalCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SglobalCfg& r = m_store.back();
        r.id = row.str(0);
        // The name is trimmed so that lookups match whatever spaces surround the cell text; the id
        // and the value are kept unchanged.
        r.name = stripSettingName(row.str(1));
        r.value = row.str(2);
        // There is no map, because names can repeat; findFirst and findLast choose between
        // duplicates.
        m_list.push_back(&r);
    });
}

const SglobalCfg* SglobalCfgContainer::findFirst(const std::string& name) const {
    // A linear scan in file order with exact comparison; it gives nullptr when nothing matches,
    // which includes an empty table.
    for (const SglobalCfg* r : m_list)
        if (r->name == name) return r;
    return nullptr;
}

const SglobalCfg* SglobalCfgContainer::findLast(const std::string& name) const {
    const SglobalCfg* found = nullptr;
    // The whole list is always scanned, so the last match is kept. For example, rows named "a" at
    // positions 2 and 5 give the one at 5.
    for (const SglobalCfg* r : m_list)
        if (r->name == name) found = r;
    return found;
}

void SbuyCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SbuyCfg& r = m_store.back();
        r.id = row.toInt(0);
        // Cells 1, 2, 4 and 5 of this table are never read.
        r.cashPrice = row.toInt(3);
        r.cell7 = row.toInt(7);
        r.cell8 = row.toInt(8);
        r.cell9 = row.toInt(9);
        r.cell6 = row.toInt(6);
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}

void SsoundCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SsoundCfg& r = m_store.back();
        r.id = row.toInt(0);
        // Cell 1 is never read; the file name comes from cell 2.
        r.file = row.str(2);
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}

void SopenCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SopenCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.text1 = row.text(1);
        r.text2 = row.text(2);
        r.text3 = row.text(3);
        r.cell4 = row.toInt(4);
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}

void SActivityCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SActivityCfg& r = m_store.back();
        r.key = row.str(0);
        r.cell1 = row.toInt(1);
        r.cell2 = row.text(2);
        r.cell3 = row.str(3);
        r.cell4 = row.str(4);
        // k runs from 0 to 5, so the array holds cells 5 to 10 in order.
        for (int k = 0; k < 6; ++k) r.cells5to10[k] = row.toInt(5 + k);
        r.cell11 = row.str(11);
        r.cell12 = row.toInt(12);
        m_list.push_back(&r);
        // The key is the text of cell 0, so two rows with the same key text end with the later one
        // in the map.
        m_map[r.key] = &r;
    });
}
