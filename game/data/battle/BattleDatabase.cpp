#include "data/battle/BattleDatabase.h"

#include <climits>

#include "CCLog.h"
#include "data/battle/BattleTableFile.h"
#include "data/battle/CoreBattle.h"

namespace {

const char* const kTimingFile = "data/fightactive.dat";
const size_t kTimingCells = 35;
const int kGodKeyBase = 100000;

BattleDatabase* g_battleDb = nullptr;

// Cells 3 + 8e .. 10 + 8e of entry e.
BattleTimingEntry readEntry(const battletable::Cells& cells, size_t first) {
    using battletable::ToFloat;
    BattleTimingEntry entry;
    entry.forOpposite = battletable::ToInt(cells[first]) > 0;
    entry.forward = ToFloat(cells[first + 1]);
    entry.attackDelay = ToFloat(cells[first + 2]);
    entry.attackEffectDelay = ToFloat(cells[first + 3]);
    entry.attackSoundDelay = ToFloat(cells[first + 4]);
    entry.hitDelay = ToFloat(cells[first + 5]);
    entry.postDelay = ToFloat(cells[first + 6]);
    entry.skillPathName = cells[first + 7];
    return entry;
}

// The last cell of a line still carries the "\r" of a CRLF file.
void cutAtCarriageReturn(std::string& cell) {
    size_t cr = cell.find('\r');
    if (cr != std::string::npos && cr > 0) cell.erase(cr);
}

}  // namespace

BattleDatabase* BattleDatabase::sharedDb() {
    if (g_battleDb == nullptr) {
        g_battleDb = new BattleDatabase();
        g_battleDb->init();
    }
    return g_battleDb;
}

void BattleDatabase::purge() {
    delete g_battleDb;
    g_battleDb = nullptr;
}

void BattleDatabase::init() {
    m_rows.clear();
    for (battletable::Cells& cells : battletable::ReadRows(kTimingFile, 2, kTimingCells)) {
        cutAtCarriageReturn(cells[kTimingCells - 1]);
        int god = battletable::ToInt(cells[0]);
        int idOrType = battletable::ToInt(cells[1]);
        int rank = battletable::ToInt(cells[2]);
        int key = 0;
        if (!MakeKey(god, idOrType, rank, idOrType, &key)) continue;
        BattleItem item;
        item.idOrType = idOrType;
        item.rank = rank;
        for (int e = 0; e < 4; ++e) item.entries[e] = readEntry(cells, 3 + 8 * e);
        m_rows.emplace(key, item);  // an existing key keeps its first row
    }
}

bool BattleDatabase::MakeKey(int godType, int roleId, int rank, int soldierType, int* key) {
    long long wide = 0;
    if (godType != 0) {
        wide = static_cast<long long>(roleId) + kGodKeyBase;
    } else {
        if (rank < 0 || rank > 255) return false;
        wide = static_cast<long long>(soldierType) * 256 + rank;
    }
    if (wide < INT_MIN || wide > INT_MAX) return false;
    *key = static_cast<int>(wide);
    return true;
}

int BattleDatabase::EntryOfSkill(int skill) {
    if (skill == 0) return 0;
    if (skill < 0 || skill > 6) return -1;
    return (skill + 1) / 2;
}

const BattleTimingEntry* BattleDatabase::GetEntry(int godType, int roleId, int rank, int soldierType,
                                                  int skill) const {
    int entry = EntryOfSkill(skill);
    int key = 0;
    if (entry < 0 || !MakeKey(godType, roleId, rank, soldierType, &key)) return nullptr;
    auto it = m_rows.find(key);
    return it == m_rows.end() ? nullptr : &it->second.entries[entry];
}

bool BattleDatabase::IsForOpposite(int godType, int roleId, int rank, int soldierType, int skill) const {
    const BattleTimingEntry* e = GetEntry(godType, roleId, rank, soldierType, skill);
    return e ? e->forOpposite : true;
}

float BattleDatabase::GetForward(int godType, int roleId, int rank, int soldierType, int skill) const {
    const BattleTimingEntry* e = GetEntry(godType, roleId, rank, soldierType, skill);
    if (e) return e->forward * GetUnitTime();
    if (soldierType == 4 || soldierType == 5) return 0.0f;
    cocos2d::CCLog("No move info !");
    return 0.15f;
}

float BattleDatabase::GetAttackDelay(int godType, int roleId, int rank, int soldierType, int skill) const {
    const BattleTimingEntry* e = GetEntry(godType, roleId, rank, soldierType, skill);
    return e ? e->attackDelay * GetUnitTime() : 0.0f;
}

float BattleDatabase::GetAttackEffectDelay(int godType, int roleId, int rank, int soldierType, int skill) const {
    const BattleTimingEntry* e = GetEntry(godType, roleId, rank, soldierType, skill);
    return e ? e->attackEffectDelay * GetUnitTime() : 0.0f;
}

float BattleDatabase::GetAttackPostDelay(int godType, int roleId, int rank, int soldierType, int skill) const {
    const BattleTimingEntry* e = GetEntry(godType, roleId, rank, soldierType, skill);
    return e ? e->postDelay * GetUnitTime() : 0.0f;
}

float BattleDatabase::GetAttackSoundDelay(int godType, int roleId, int rank, int soldierType, int skill) const {
    const BattleTimingEntry* e = GetEntry(godType, roleId, rank, soldierType, skill);
    return e ? e->attackSoundDelay * GetUnitTime() : 0.1f;
}

float BattleDatabase::GetHitDelay(int godType, int roleId, int rank, int soldierType, int skill) const {
    const BattleTimingEntry* e = GetEntry(godType, roleId, rank, soldierType, skill);
    return e ? e->hitDelay * GetUnitTime() : 0.5f;
}

const char* BattleDatabase::GetSkillPathName(int godType, int roleId, int rank, int soldierType, int skill) const {
    const BattleTimingEntry* e = GetEntry(godType, roleId, rank, soldierType, skill);
    return e ? e->skillPathName.c_str() : "attack";
}
