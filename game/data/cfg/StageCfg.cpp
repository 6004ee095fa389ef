/*
 * Loads the stage, tower and gold-mine tables. Each InitData walks the rows with forEachTableRow,
 * builds a record in its deque m_store, and keys the record's address by the integer in cell 0.
 * Only the mine table also keeps a list in file order. The records stay in the deque for the
 * container's life, so map pointers remain valid while more rows are appended.
 */
#include "data/cfg/StageCfg.h"

void SnewBattlesCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SbattlesCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.name = row.text(1);
        r.cell2 = row.toInt(2);
        r.cell3 = row.toInt(3);
        r.background = row.str(4);
        // k runs from 0 to 11, so the array holds cells 5 to 16.
        for (int k = 0; k < 12; ++k) r.cells5to16[k] = row.toInt(5 + k);
        r.starRounds1 = row.toInt(17);
        r.starRounds2 = row.toInt(18);
        r.cell19 = row.str(19);
        // The map position is built from the integer cells 20 and 21, converted to float; for
        // example 120 and 340 give (120.0, 340.0).
        r.mapPos = cocos2d::CCPoint(static_cast<float>(row.toInt(20)), static_cast<float>(row.toInt(21)));
        r.cell22 = row.str(22);
        r.cell23 = row.toInt(23);
        r.cell24 = row.toInt(24);
        m_map[r.id] = &r;
    });
}

void SActivityBattlesCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SactivityBattlesCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.name = row.text(1);
        r.cell2 = row.toInt(2);
        r.cell3 = row.toInt(3);
        r.background = row.str(4);
        for (int k = 0; k < 12; ++k) r.cells5to16[k] = row.toInt(5 + k);
        // Unlike the campaign table, the star-round cells here are 25 and 26, and cells 17 to 24
        // are not read.
        r.starRounds1 = row.toInt(25);
        r.starRounds2 = row.toInt(26);
        m_map[r.id] = &r;
    });
}

void STowerCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        StowerCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.cell1 = row.toInt(1);
        r.background = row.str(2);
        // k runs from 0 to 14, so the array holds cells 3 to 17.
        for (int k = 0; k < 15; ++k) r.cells3to17[k] = row.toInt(3 + k);
        m_map[r.id] = &r;
    });
}

void SGoldminePosDataContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SGoldminePos& r = m_store.back();
        r.id = row.toInt(0);
        r.x = row.toInt(1);
        r.y = row.toInt(2);
        m_map[r.id] = &r;
    });
}

void SmineCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SmineCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.baseOutput = row.toInt(1);
        r.costRate = row.toInt(2);
        r.cell3 = row.text(3);
        r.truceSeconds = row.toInt(4);
        // The mine table is the only one in this file that also keeps the rows in file order.
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}
