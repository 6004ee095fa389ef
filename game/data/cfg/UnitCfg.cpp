/*
 * Loads the fighting-unit tables. Hero, hero-level and monster rows are reached both in file order
 * and by id. Soldier, skill and skill-effect rows keep only the file-order list and are found by
 * linear scans over compound keys. Hero rows turn 24 stat cells into per-level StatMaps through
 * parseRoleStatCell, which splits "name:value" pairs on commas and drops double quotes with
 * unquoted. Monster quality comes from its table word through QualityOfWord, after a trailing
 * carriage return is cut off.
 */
#include "data/cfg/UnitCfg.h"

#include "data/cfg/Quality.h"

namespace {

// The text without its double quotes; a view of it when it has none, else
// a copy made in scratch.
std::string_view unquoted(std::string_view text, std::string& scratch) {
    // With no quote in the text, the input view is returned as it is and scratch is not touched.
    if (text.find('"') == std::string_view::npos) return text;
    scratch.clear();
    for (char c : text)
        if (c != '"') scratch += c;
    // The returned view points into scratch, so it stays valid only until scratch is next changed.
    return scratch;
}

}  // namespace

// Quotes are dropped wherever they stand; since a quote is neither "," nor
// ":", dropping them piece by piece cuts the cell exactly as dropping them
// from the whole cell first would.
StatMap parseRoleStatCell(std::string_view cell) {
    StatMap stats;
    std::string scratch;
    size_t start = 0;
    // An empty cell gives one empty piece and an empty map.
    for (;;) {
        const size_t comma = cell.find(',', start);
        // When there is no further comma, npos as the length keeps the rest of the cell.
        const std::string_view piece = cell.substr(start, comma == std::string_view::npos ? comma : comma - start);
        const size_t colon = piece.find(':');
        // A piece without ':', such as an empty piece between two commas, adds nothing.
        if (colon != std::string_view::npos) {
            // The value stops at a second ':' if there is one. For "attack:12:x", colon is 6 and
            // the next ':' is 9, so the length is 2 and the value is "12". With no second ':', the
            // npos-based length keeps the rest.
            const std::string_view valueText = piece.substr(colon + 1, piece.find(':', colon + 1) - colon - 1);
            // The value is converted before the name's unquoted call reuses scratch; swapping
            // these two steps would overwrite the text that valueText points to.
            const int value = cfgAtoi(unquoted(valueText, scratch));
            stats.try_emplace(std::string(unquoted(piece.substr(0, colon), scratch)), value);
        }
        if (comma == std::string_view::npos) return stats;
        start = comma + 1;
    }
}

void SroleCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        // A row whose cell 0 reads as 0 is skipped before anything is stored, so no record with id
        // 0 is kept.
        if (row.toInt(0) == 0) return;
        m_store.emplace_back();
        SroleCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.name = row.text(1);
        r.quality = row.quality(2);
        r.soldierType = row.toInt(3);
        r.cell4 = row.toInt(4);
        r.baseHealth = row.toInt(5);
        r.healthGrowth = row.toInt(6);
        r.baseAttack = row.toInt(7);
        r.attackGrowth = row.toInt(8);
        r.baseDefence = row.toInt(9);
        r.defenceGrowth = row.toInt(10);
        r.baseMDefence = row.toInt(11);
        r.mdefenceGrowth = row.toInt(12);
        r.block = row.toInt(13);
        r.fortitude = row.toInt(14);
        r.hit = row.toInt(15);
        r.unblock = row.toInt(16);
        r.critDamage = row.toInt(17);
        r.miss = row.toInt(18);
        r.attackTrainFactor = row.toInt(19);
        r.defenceTrainFactor = row.toInt(20);
        r.healthTrainFactor = row.toInt(21);
        r.image = row.str(22);
        // k runs from 0 to 5, so the array holds cells 23 to 28.
        for (int k = 0; k < 6; ++k) r.cells23to28[k] = row.toInt(23 + k);
        r.god = row.toInt(29);
        r.godRes = row.str(30);
        // Advance levels 1 to 14 come from cells 31 to 44, and strengthening levels 1 to 10 come
        // from cells 45 to 54.
        for (int n = 1; n <= 14; ++n) r.advanceStats[n] = parseRoleStatCell(row.str(30 + n));
        for (int n = 1; n <= 10; ++n) r.strengthStats[n] = parseRoleStatCell(row.str(44 + n));
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}

void SrolelevelCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SrolelevelCfg& r = m_store.back();
        r.level = row.toInt(0);
        r.exp = row.toInt(1);
        r.cell2 = row.toInt(2);
        m_list.push_back(&r);
        m_map[r.level] = &r;
    });
}

void SmonsterCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SmonsterCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.name = row.text(1);
        r.level = row.toInt(2);
        r.soldierType = row.toInt(3);
        r.soldierLevel = row.toInt(4);
        r.skillLevel = row.toInt(5);
        // k runs from 0 to 11, so the array holds cells 6 to 17.
        for (int k = 0; k < 12; ++k) r.cells6to17[k] = row.toInt(6 + k);
        r.image = row.str(18);
        r.god = row.toInt(19);
        r.godRes = row.str(20);
        // The last cell of a CR LF file ends in "\r"; a leading "\r" is kept
        // (and gives an unknown word).
        std::string_view word = row.str(21);
        size_t cr = word.find('\r');
        // For example, "red\r" is cut to "red" and gives 4.
        if (cr != std::string_view::npos && cr > 0) word = word.substr(0, cr);
        r.quality = QualityOfWord(word);
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}

void SsoldierCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SsoldierCfg& r = m_store.back();
        r.soldierType = row.toInt(0);
        r.level = row.toInt(1);
        r.cell2 = row.toInt(2);
        r.cell3 = row.toInt(3);
        r.cell4 = row.toInt(4);
        r.cell6 = row.str(6);
        r.cell7 = row.text(7);
        r.cell8 = row.toInt(8);
        r.cell10 = row.text(10);
        r.title = row.text(11);
        // Cells 5 and 9 are not read. The model is the last cell read, and its line ending is
        // trimmed.
        r.model = row.endTrimmed(12);
        // There is no map: rows are told apart by soldier type and level together, and find scans
        // for that pair.
        m_list.push_back(&r);
    });
}

SsoldierCfg* SsoldierCfgContainer::find(int soldierType, int level) const {
    // Each call scans the list from the start, so its cost grows with the table.
    for (SsoldierCfg* r : m_list)
        if (r->soldierType == soldierType && r->level == level) return r;
    return nullptr;
}

void SskillCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SskillCfg& r = m_store.back();
        r.soldierType = row.toInt(0);
        r.skillLevel = row.toInt(1);
        r.openLevel = row.toInt(2);
        r.cell3 = row.toInt(3);
        r.cell4 = row.str(4);
        r.name = row.text(5);
        r.cell6 = row.str(6);
        r.screenEffect = row.toInt(7);
        m_list.push_back(&r);
    });
}

SskillCfg* SskillCfgContainer::find(int soldierType, int skillLevel) const {
    // The scan is the same as the soldier lookup, keyed on soldier type and skill level.
    for (SskillCfg* r : m_list)
        if (r->soldierType == soldierType && r->skillLevel == skillLevel) return r;
    return nullptr;
}

void SskilleffectCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SskilleffectCfg& r = m_store.back();
        r.soldierType = row.toInt(0);
        r.skill = row.toInt(1);
        r.cell2 = row.toInt(2);
        r.variant = row.toInt(3);
        r.cell4 = row.toInt(4);
        r.effectKind = row.str(5);
        r.cell6 = row.toInt(6);
        r.cell7 = row.toInt(7);
        r.cell8 = row.text(8);
        r.cell9 = row.toInt(9);
        r.cell10 = row.toInt(10);
        r.cell11 = row.text(11);
        r.cell12 = row.toInt(12);
        m_list.push_back(&r);
    });
}

SskilleffectCfg* SskilleffectCfgContainer::find(int soldierType, int skill, int variant) const {
    // All three keys must match; cells 2 and 4 play no part in the lookup.
    for (SskilleffectCfg* r : m_list)
        if (r->soldierType == soldierType && r->skill == skill && r->variant == variant) return r;
    return nullptr;
}
