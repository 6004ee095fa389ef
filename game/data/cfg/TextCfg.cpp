/*
 * Loads the local text, resource-path and server-list tables. Each row becomes a record in the
 * container's deque and is reached through m_map by its key. The server list also keeps its rows
 * in file order in m_list.
 */
#include "data/cfg/TextCfg.h"

void SlocaltextDataContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SlocaltextData& r = m_store.back();
        r.key = row.str(0);
        // The text cell is trimmed at its end, but the key in cell 0 is kept as read.
        r.text = row.endTrimmed(1);
        m_map[r.key] = &r;
    });
}

void SmultiLanguageCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SmultiLanguageCfg& r = m_store.back();
        r.key = row.str(0);
        r.text = row.endTrimmed(1);
        // This table uses the same row layout as the local text table: the key in cell 0 and the
        // end-trimmed text in cell 1.
        m_map[r.key] = &r;
    });
}

void SresourceCfgContainer::InitData(std::string text) {
    forEachTableRow(text, TableRules::AtLeast(2), [this](const CfgRow& row) {
        m_store.emplace_back();
        SresourceCfg& r = m_store.back();
        r.name = row.str(0);
        r.path = row.endTrimmed(1);
        r.cell2 = row.cutAtCR(2);   // a display text: the cell itself (CfgRow::text)
        m_map[r.name] = &r;
    });
}

void SserverListPaltformContainer::InitData(std::string text) {
    // This table requires four cells, where the other tables here require two; cells 0 to 3 are
    // all read below.
    forEachTableRow(text, TableRules::AtLeast(4), [this](const CfgRow& row) {
        m_store.emplace_back();
        SserverListPlatformCfg& r = m_store.back();
        r.id = row.toInt(0);
        r.serverListUrl = row.str(1);
        r.resourceUri = row.str(2);
        r.cell3 = row.str(3);
        m_list.push_back(&r);
        m_map[r.id] = &r;
    });
}
