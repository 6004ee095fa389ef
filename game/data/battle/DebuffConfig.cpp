#include "data/battle/DebuffConfig.h"

#include "data/battle/BattleTableFile.h"

namespace {

const char* const kDebuffFile = "data/local/debuffconf.dat";
const size_t kDebuffCells = 9;

}  // namespace

DebuffConfig* DebuffConfig::sharedDb() {
    static DebuffConfig* db = nullptr;
    if (db == nullptr) {
        db = new DebuffConfig();
        db->reload();
    }
    return db;
}

void DebuffConfig::reload() {
    using battletable::ToFloat;
    using battletable::ToInt;
    m_rows.clear();
    for (const battletable::Cells& cells : battletable::ReadRows(kDebuffFile, 2, kDebuffCells)) {
        DebuffElement row;
        row.id = ToInt(cells[0]);
        row.name = cells[1];
        row.skin = cells[2];
        row.type = ToInt(cells[3]);
        row.x = ToFloat(cells[4]);
        row.y = ToFloat(cells[5]);
        row.extra1 = cells[6];
        row.extra2 = cells[7];
        row.extra3 = cells[8];
        m_rows.emplace(row.id, row);  // an existing id keeps its first row
    }
}

const DebuffElement* DebuffConfig::getDebuff(int id) const {
    auto it = m_rows.find(id);
    return it == m_rows.end() ? nullptr : &it->second;
}
