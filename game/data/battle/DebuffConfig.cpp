/*
 * Keeps one process-wide debuff table, which the first sharedDb() call creates and fills and
 * purge() frees, after which sharedDb() builds and reads it anew. reload() rereads the file after
 * two header lines, takes only lines of exactly nine cells, and keys each row by its id cell.
 */
#include "data/battle/DebuffConfig.h"

#include "core/util/FileUtil.h"
#include "data/cfg/CfgRow.h"

namespace {

const char* const kDebuffFile = "data/local/debuffconf.dat";
const size_t kDebuffCells = 9;

DebuffConfig* s_shared = nullptr;

}  // namespace

DebuffConfig* DebuffConfig::sharedDb() {
    if (s_shared == nullptr) {
        s_shared = new DebuffConfig();
        s_shared->reload();
    }
    return s_shared;
}

// Deleting the table frees every row, so pointers from getDebuff() dangle after purge().
void DebuffConfig::purge() {
    delete s_shared;
    s_shared = nullptr;
}

void DebuffConfig::reload() {
    m_rows.clear();
    const std::string text = CFileUtil::GetFileByName(kDebuffFile);
    forEachTableRow(text, TableRules::Exactly(2, kDebuffCells), [this](const CfgRow& cells) {
        DebuffElement row;
        row.id = cells.toInt(0);
        row.name = cells.str(1);
        row.skin = cells.str(2);
        row.type = cells.toInt(3);
        row.x = cells.toFloat(4);
        row.y = cells.toFloat(5);
        row.extra1 = cells.str(6);
        row.extra2 = cells.str(7);
        row.extra3 = cells.str(8);
        m_rows.emplace(row.id, row);  // an existing id keeps its first row
    });
}

const DebuffElement* DebuffConfig::getDebuff(int id) const {
    auto it = m_rows.find(id);
    return it == m_rows.end() ? nullptr : &it->second;
}
