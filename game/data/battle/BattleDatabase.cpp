/*
 * Loads the tab-separated battle timing file into a map from row key to BattleItem, and answers
 * timing lookups from it. sharedDb() builds the single instance and runs init() on first use, and
 * purge() deletes it so the next call reads the file again. Each lookup maps the skill to an entry
 * with EntryOfSkill and finds the row through the same MakeKey that init() used. It then
 * multiplies the stored units by GetUnitTime() at the moment of the call, or answers its own
 * fallback.
 */
#include "data/battle/BattleDatabase.h"

#include <climits>

#include "CCLog.h"
#include "core/util/FileUtil.h"
#include "data/battle/CoreBattle.h"
#include "data/cfg/CfgRow.h"

namespace {

const char* const kTimingFile = "data/fightactive.dat";
// Three key cells plus four entries of eight cells each: 3 + 4 × 8 = 35, so the last cell has
// index 34.
const size_t kTimingCells = 35;
const int kGodKeyBase = 100000;

BattleDatabase* g_battleDb = nullptr;

// The last cell of a line still carries the "\r" of a CRLF file.
std::string_view cutAtCarriageReturn(std::string_view cell) {
    size_t cr = cell.find('\r');
    // Only the text before the first '\r' is kept, so "run\r" gives "run"; a cell that starts with
    // '\r' is returned unchanged.
    return cr != std::string_view::npos && cr > 0 ? cell.substr(0, cr) : cell;
}

// Cells 3 + 8e .. 10 + 8e of entry e.
BattleTimingEntry readEntry(const CfgRow& cells, size_t first) {
    BattleTimingEntry entry;
    // Any positive cell sets the flag; 0 and negative values clear it.
    entry.forOpposite = cells.toInt(first) > 0;
    entry.forward = cells.toFloat(first + 1);
    entry.attackDelay = cells.toFloat(first + 2);
    entry.attackEffectDelay = cells.toFloat(first + 3);
    entry.attackSoundDelay = cells.toFloat(first + 4);
    entry.hitDelay = cells.toFloat(first + 5);
    entry.postDelay = cells.toFloat(first + 6);
    const size_t name = first + 7;
    // Only the name of entry 3 (first cell 27, name cell 34) ends the line, so it is the only cell
    // that can carry the '\r'.
    entry.skillPathName = name == kTimingCells - 1 ? cutAtCarriageReturn(cells.str(name)) : cells.str(name);
    return entry;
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
    // Clearing first keeps a repeated init() from mixing old rows with new ones, since emplace
    // never replaces an existing key.
    m_rows.clear();
    const std::string text = CFileUtil::GetFileByName(kTimingFile);
    forEachTableRow(text, TableRules::Exactly(2, kTimingCells), [this](const CfgRow& cells) {
        int god = cells.toInt(0);
        int idOrType = cells.toInt(1);
        int rank = cells.toInt(2);
        int key = 0;
        // The second cell serves as both role id and soldier type. A row with a non-zero god cell
        // keys on it plus 100000; any other row keys on it × 256 + rank, so type 3 at rank 2 gives
        // 770. Rows that MakeKey rejects are dropped.
        if (!MakeKey(god, idOrType, rank, idOrType, &key)) return;
        BattleItem item;
        item.idOrType = idOrType;
        item.rank = rank;
        // The entries start at cells 3, 11, 19 and 27.
        for (int e = 0; e < 4; ++e) item.entries[e] = readEntry(cells, 3 + 8 * e);
        m_rows.emplace(key, item);  // an existing key keeps its first row
    });
}

bool BattleDatabase::MakeKey(int godType, int roleId, int rank, int soldierType, int* key) {
    // Computed in long long so that soldierType × 256 or roleId + 100000 cannot overflow before
    // the range check; soldier type 9000000 gives 2304000000, which is beyond INT_MAX and is
    // refused.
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
    // Skills 1 and 2 give entry 1, skills 3 and 4 give entry 2, and skills 5 and 6 give entry 3.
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
    // The scale is read on each call, so the same row answers differently after a speed switch
    // changes the top unit time.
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
