/*
 * Holds one hero: a record parsed from the server's JSON into an owned SRoleInfo, and a borrowed
 * role.dat row looked up by the record's id. Initial, InitialFromMember or InitialEx must run
 * first; until then every getter returns its zero or empty fallback. The script hero list is told
 * when a hero is created, changes strength or is destroyed. Derived stats combine the row's base
 * and growth values with the level, the trained growth, the advance and strengthening bonuses, and
 * the stats of worn items. Those items are found by instance id through the held objects, and each
 * result is cached in a field for the Get operations.
 */
#include "data/object/GKRoleObject.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "data/GameDataMgr.h"
#include "data/cfg/CfgRow.h"
#include "data/cfg/QualityColor.h"
#include "data/object/GKEquipObject.h"
#include "data/object/GKScriptNotify.h"
#include "data/object/HeldObjects.h"
#include "data/object/ObjectPlayer.h"

namespace {

const char* const kIconFolder = "uires/ui_3rd/icon/";

// getItemIntValue is given 0 as its default.
int intOf(const cs::CSJsonDictionary& d, const char* key) { return d.getItemIntValue(key, 0); }

// Slot order of the stat sums.
const char* const kStatSlots[] = {"weapon", "armor", "hat", "belt", "shoes", "hufu"};
// Slot order in which a changed id reaches the worn items.
const char* const kRidSlots[] = {"weapon", "shoes", "hat", "belt", "armor", "hufu"};

// Floors in double and then clamps to the int range, so 3.7 gives 3, -0.5 gives -1 and 3e9 gives
// INT_MAX.
int floorToInt(float v) {
    double f = std::floor(static_cast<double>(v));
    if (f >= 2147483647.0) return 2147483647;
    if (f <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(f);
}

// Null for a null record or for any slot name other than the six listed.
int* slotField(SRoleInfo* info, const std::string& slot) {
    if (!info) return nullptr;
    if (slot == "weapon") return &info->weapon;
    if (slot == "shoes") return &info->shoes;
    if (slot == "hat") return &info->hat;
    if (slot == "belt") return &info->belt;
    if (slot == "armor") return &info->armor;
    if (slot == "hufu") return &info->hufu;
    return nullptr;
}

// The sum is taken in 64 bits so it cannot overflow before the clamp; INT_MAX - 5 plus 10 gives
// INT_MAX.
int saturatingAdd(int a, int b) {
    long long v = static_cast<long long>(a) + b;
    if (v > 2147483647LL) return 2147483647;
    if (v < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(v);
}

// Stands in for a missing row: every table part counts 0.
const SroleCfg& rowOrEmpty(const SroleCfg* row) {
    static const SroleCfg kNoRow;
    return row ? *row : kNoRow;
}

// A stat absent from the map reads 0.
int statOf(const StatMap& stats, const std::string& stat) {
    auto it = stats.find(stat);
    return it == stats.end() ? 0 : it->second;
}

}  // namespace

// The script hears m_nHeroId even for a hero that never announced itself; m_nHeroId is 0 if no
// Initial ran.
CGKRoleObject::~CGKRoleObject() {
    gkscript::callId(gkscript::kRolePool, "deleteRoleItemAPI", m_nHeroId);
    executeScriptChunk("require ('ceremony/checkStatus')\t\tcheckHero()");
    delete m_pInfo;
}

int CGKRoleObject::GetID() { return m_pInfo ? m_pInfo->id : -1; }

// Builds the new record separately and swaps it in only at the end, so the old record is replaced
// whole. A missing "skill_levels", "_attr" or "equip" object leaves those fields at 0. Skill level
// keys are the member names converted with cfgAtoi.
void CGKRoleObject::fillRecord(const cs::CSJsonDictionary& hero) {
    std::unique_ptr<SRoleInfo> info(new SRoleInfo());
    info->id = intOf(hero, "id");
    info->xp = intOf(hero, "xp");
    info->level = intOf(hero, "level");
    info->soldier_level = intOf(hero, "soldier_level");
    info->grouth = intOf(hero, "grouth");
    info->skill = intOf(hero, "skill");
    info->awake = intOf(hero, "awake");
    cs::DictPtr skills(hero.getSubDictionary("skill_levels"));
    if (skills) {
        for (const std::string& name : skills->getAllMemberNames()) {
            info->skill_levels[cfgAtoi(name)] = skills->getItemIntValue(name.c_str(), 0);
        }
    }
    info->fight_force = intOf(hero, "fight_force");
    info->soul = intOf(hero, "soul");
    info->soul_xp = intOf(hero, "soul_xp");
    cs::DictPtr attr(hero.getSubDictionary("_attr"));
    if (attr) {
        info->attack = intOf(*attr, "attack");
        info->mdefence = intOf(*attr, "mdefence");
        info->defence = intOf(*attr, "defence");
        info->health = intOf(*attr, "health");
        info->block = intOf(*attr, "block");
        info->critdamage = intOf(*attr, "critdamage");
        info->hit = intOf(*attr, "hit");
        info->miss = intOf(*attr, "miss");
        info->fortitude = intOf(*attr, "fortitude");
        info->unblock = intOf(*attr, "unblock");
    }
    cs::DictPtr equip(hero.getSubDictionary("equip"));
    if (equip) {
        info->weapon = intOf(*equip, "weapon");
        info->shoes = intOf(*equip, "shoes");
        info->hat = intOf(*equip, "hat");
        info->belt = intOf(*equip, "belt");
        info->armor = intOf(*equip, "armor");
        info->hufu = intOf(*equip, "hufu");
    }
    info->strong = intOf(hero, "strong");
    // The previous record is freed only after the new one is complete.
    delete m_pInfo;
    m_pInfo = info.release();
}

SroleCfg* CGKRoleObject::lookupRow() {
    return m_pInfo ? CGameDataMgr::GetInst()->GetRoleData(m_pInfo->id) : nullptr;
}

// If the lookup fails, the previously bound row is kept.
void CGKRoleObject::bindRow() {
    SroleCfg* row = lookupRow();
    if (row) m_pRow = row;
}

// Member names are converted with cfgAtoi and the first match wins, so "1001" matches id 1001.
// When nothing matches, a null member is passed on and any existing record is kept.
void CGKRoleObject::Initial(cs::CSJsonDictionary* roles, int id) {
    if (!roles) return;
    cs::DictPtr member;
    for (const std::string& name : roles->getAllMemberNames()) {
        if (cfgAtoi(name) != id) continue;
        member.reset(roles->getSubDictionary(name.c_str()));
        break;
    }
    InitialFromMember(member.get(), id);
}

// The id is stored before anything else, so a hero left without a record still carries it. The
// hero is announced whenever it has a record (possibly an earlier one), even when role.dat has no
// row for it.
void CGKRoleObject::InitialFromMember(const cs::CSJsonDictionary* member, int id) {
    m_nHeroId = id;
    if (member && member->isObject()) fillRecord(*member);
    if (!m_pInfo) return;
    bindRow();
    gkscript::callId(gkscript::kRolePool, "createRoleItemAPI", m_nHeroId);
}

// The record is filled before the row check, so a hero whose id has no row keeps the new record
// but its old row, and is not announced.
void CGKRoleObject::InitialEx(cs::CSJsonDictionary* hero, int id) {
    if (!hero) return;
    cs::DictPtr owned(hero);
    m_nHeroId = id;
    fillRecord(*owned);
    // Frees the server's dictionary as soon as the record is copied out.
    owned.reset();
    SroleCfg* row = lookupRow();
    if (!row) return;
    m_pRow = row;
    gkscript::callId(gkscript::kRolePool, "createRoleItemAPI", m_nHeroId);
}

// The row for newId is checked before anything is written, so a refusal changes nothing.
// renameTeamMember gets the saved old id because m_pInfo->id is overwritten afterwards.
bool CGKRoleObject::ChangeRid(int newId) {
    if (!m_pInfo) return false;
    SroleCfg* row = CGameDataMgr::GetInst()->GetRoleData(newId);
    if (!row) return false;
    const int oldId = m_pInfo->id;
    m_nHeroId = newId;
    GetObjectPlayer()->renameTeamMember(oldId, newId);
    m_pInfo->id = newId;
    m_pRow = row;
    for (const char* slot : kRidSlots) {
        // Never null here: every name in kRidSlots is matched by slotField, and m_pInfo was
        // checked above.
        int equipId = *slotField(m_pInfo, slot);
        if (equipId == 0) continue;
        CGKEquipObject* item = GetHeldObjects()->equipment(equipId);
        // Worn ids that the held objects do not know are skipped.
        if (item) item->SetOwnerID(newId);
    }
    return true;
}

int CGKRoleObject::GetRoleLevel() { return m_pInfo ? m_pInfo->level : 0; }
void CGKRoleObject::SetLevel(int level) { if (m_pInfo) m_pInfo->level = level; }
int CGKRoleObject::GetCurrExp() { return m_pInfo ? m_pInfo->xp : 0; }
void CGKRoleObject::SetExp(int exp) { if (m_pInfo) m_pInfo->xp = exp; }
int CGKRoleObject::GetGrowth() { return m_pInfo ? m_pInfo->grouth : 0; }
void CGKRoleObject::SetGrowth(int growth) { if (m_pInfo) m_pInfo->grouth = growth; }
int CGKRoleObject::GetSoulLevel() { return m_pInfo ? m_pInfo->soul : 0; }
void CGKRoleObject::SetSoulLevel(int level) { if (m_pInfo) m_pInfo->soul = level; }
int CGKRoleObject::GetSoulXp() { return m_pInfo ? m_pInfo->soul_xp : 0; }
void CGKRoleObject::SetSoulXp(int exp) { if (m_pInfo) m_pInfo->soul_xp = exp; }
int CGKRoleObject::GetGodLevel() { return m_pInfo ? m_pInfo->awake : 0; }
void CGKRoleObject::SetGodLevel(int level) { if (m_pInfo) m_pInfo->awake = level; }
int CGKRoleObject::GetCurrActiveSkill() { return m_pInfo ? m_pInfo->skill : 0; }
void CGKRoleObject::SetActiveSkill(int skill) { if (m_pInfo) m_pInfo->skill = skill; }
int CGKRoleObject::GetRoleSoldierLevel() { return m_pInfo ? m_pInfo->soldier_level : 0; }
void CGKRoleObject::SetSoldierLevel(int level) { if (m_pInfo) m_pInfo->soldier_level = level; }
int CGKRoleObject::GetStrengthLv() { return m_pInfo ? m_pInfo->strong : 0; }

// The hero list is told even when there is no record to change.
void CGKRoleObject::SetStrengthLv(int level) {
    if (m_pInfo) m_pInfo->strong = level;
    // The hero list's update is reached through the bag module.
    requireScriptModule(gkscript::kBagPool);
    gkscript::callKeyIdOnly("updateRoleItemAPI", "strength", m_nHeroId);
}

int CGKRoleObject::GetCurrSkillLevel(int skillId) {
    if (!m_pInfo) return 0;
    auto it = m_pInfo->skill_levels.find(skillId);
    return it == m_pInfo->skill_levels.end() ? 0 : it->second;
}

// The skill row is found by the hero's soldier type together with the given skill level; a missing
// row, or a missing skill row, gives 0.
int CGKRoleObject::GetSkillOpenLevel(int skillLevel) {
    if (!m_pRow) return 0;
    SskillCfg* skill = CGameDataMgr::GetInst()->GetSkillData(m_pRow->soldierType, skillLevel);
    return skill ? skill->openLevel : 0;
}

int CGKRoleObject::GetSoldierType() { return m_pRow ? m_pRow->soldierType : 0; }

int CGKRoleObject::getEquipIdByType(std::string slot) {
    int* field = slotField(m_pInfo, slot);
    return field ? *field : 0;
}

void CGKRoleObject::setEquipIdByType(std::string slot, int equipId) {
    int* field = slotField(m_pInfo, slot);
    if (field) *field = equipId;
}

// Checks the record's id, not m_nHeroId.
bool CGKRoleObject::IsAssigned() { return m_pInfo && GetObjectPlayer()->isInTeam(m_pInfo->id); }

int CGKRoleObject::GetFightForce() {
    if (!m_pRow) return 0;
    // truncatedNumber turns a NaN result into 0 and clamps out-of-range values.
    return gkscript::truncatedNumber(executeNumberFunc("getRoleFightForceById", "d", m_pRow->id));
}

// --- experience -----------------------------------------------------------

void CGKRoleObject::AddExp(int exp) {
    // With levels {1: 100, 2: 300, 3: 600}, a hero at level 1 with 0 xp that gains 350 passes 100
    // and reaches level 2, passes 300 and reaches level 3, then stops below 600. Each row's value
    // is the cumulative experience needed to leave that level. A level missing from the table
    // never rises.
    if (!m_pInfo) return;
    m_pInfo->xp = saturatingAdd(m_pInfo->xp, exp);
    SrolelevelCfgContainer* levels = CGameDataMgr::GetInst()->GetRolelevelCfgContainer();
    if (!levels) return;
    auto it = levels->m_map.find(m_pInfo->level);
    // Signed comparison: a negative experience never counts as "enough".
    while (it != levels->m_map.end() && m_pInfo->xp >= it->second->exp) {
        auto next = std::next(it);
        // The last level of the table is the cap.
        if (next == levels->m_map.end()) break;
        m_pInfo->level += 1;
        it = next;
    }
}

// The fraction of the way from the previous level's row value to the current one. With the rows
// above, level 2 at 200 xp gives (200 - 100) / (300 - 100) = 0.5. A missing previous row counts as
// 0, and a zero span gives 0.
float CGKRoleObject::GetExpPercent() {
    if (!m_pInfo) return 0.0f;
    SrolelevelCfgContainer* levels = CGameDataMgr::GetInst()->GetRolelevelCfgContainer();
    if (!levels) return 0.0f;
    auto cur = levels->m_map.find(m_pInfo->level);
    if (cur == levels->m_map.end()) return 0.0f;
    auto prevIt = levels->m_map.find(m_pInfo->level - 1);
    long long prev = prevIt == levels->m_map.end() ? 0 : prevIt->second->exp;
    long long span = cur->second->exp - prev;
    if (span == 0) return 0.0f;
    return static_cast<float>(m_pInfo->xp - prev) / static_cast<float>(span);
}

// Experience gained inside the current level: level 2 at 200 xp gives 200 - 100 = 100. Values 0
// and 1, a missing table and a level without a previous row all return the whole xp.
int CGKRoleObject::GetCurLvExp() {
    if (!m_pInfo) return 0;
    const int xp = m_pInfo->xp;
    if (xp == 0 || xp == 1) return xp;
    SrolelevelCfgContainer* levels = CGameDataMgr::GetInst()->GetRolelevelCfgContainer();
    if (!levels) return xp;
    auto prev = levels->m_map.find(m_pInfo->level - 1);
    if (prev == levels->m_map.end()) return xp;
    return xp - prev->second->exp;
}

// --- derived stats --------------------------------------------------------

float CGKRoleObject::equipPart(EquipStat stat) {
    // Sums one stat over the six worn slots; empty slots and ids not held add nothing.
    float sum = 0.0f;
    for (const char* slot : kStatSlots) {
        int equipId = getEquipIdByType(slot);
        if (equipId == 0) continue;
        CGKEquipObject* item = GetHeldObjects()->equipment(equipId);
        if (!item) continue;
        int v = 0;
        switch (stat) {
        case kAttack: v = item->GetAttack(); break;
        case kDefence: v = item->GetDefence(); break;
        case kMDefence: v = item->GetMDefence(); break;
        case kHealth: v = item->GetHealth(); break;
        case kCritDamage: v = item->GetCritDamage(); break;
        case kFortitude: v = item->GetFortitude(); break;
        case kBlock: v = item->GetBlock(); break;
        case kMiss: v = item->GetMiss(); break;
        case kUnblock: v = item->GetUnblock(); break;
        case kHit: v = item->GetHit(); break;
        case kPower: v = item->GetPower(); break;
        }
        sum += static_cast<float>(v);
    }
    return sum;
}

// The result is the floor of base + (level - 1) * growth, plus the equipment sum, the advance
// bonus at the soldier level, the strengthening bonus at the strength level, and trained growth *
// factor * max(level, 20) / 20. Levels below 20 count as 20. For example, base 100, growth 5,
// level 10, nothing worn, no bonuses, trained growth 2 and factor 3 give 100 + 45 + 6 = 151. The
// level product is taken in 64 bits before the float conversion.
int CGKRoleObject::mainStat(int base, int growth, EquipStat stat, const char* name, int factor) {
    const int level = GetRoleLevel();
    const int grouth = GetGrowth();
    float basePart = static_cast<float>(base) + static_cast<float>((static_cast<long long>(level) - 1) * growth);
    float equip = equipPart(stat);
    float advance = static_cast<float>(GetAdvanceStat(GetRoleSoldierLevel(), name));
    float strength = static_cast<float>(GetStrengthStat(GetStrengthLv(), name));
    float training = static_cast<float>(static_cast<long long>(grouth) * factor) * static_cast<float>(std::max(level, 20)) / 20.0f;
    return floorToInt(basePart + equip + advance + strength + training);
}

// Secondary stats use only the row's base and the equipment sum; level, growth and bonuses do not
// enter.
int CGKRoleObject::secondaryStat(int base, EquipStat stat) {
    return floorToInt(static_cast<float>(base) + equipPart(stat));
}

int CGKRoleObject::calcAttack() {
    const SroleCfg& r = rowOrEmpty(m_pRow);
    return m_nAttack = mainStat(r.baseAttack, r.attackGrowth, kAttack, "attack", r.attackTrainFactor);
}

int CGKRoleObject::calcDefence() {
    const SroleCfg& r = rowOrEmpty(m_pRow);
    return m_nDefence = mainStat(r.baseDefence, r.defenceGrowth, kDefence, "defence", r.defenceTrainFactor);
}

int CGKRoleObject::calcMDefence() {
    const SroleCfg& r = rowOrEmpty(m_pRow);
    // Magic defence trains with the defence factor.
    return m_nMDefence = mainStat(r.baseMDefence, r.mdefenceGrowth, kMDefence, "mdefence", r.defenceTrainFactor);
}

int CGKRoleObject::calcHealth() {
    const SroleCfg& r = rowOrEmpty(m_pRow);
    return m_nHealth = mainStat(r.baseHealth, r.healthGrowth, kHealth, "health", r.healthTrainFactor);
}

int CGKRoleObject::calcCritDamage() { return m_nCritDamage = secondaryStat(m_pRow ? m_pRow->critDamage : 0, kCritDamage); }
int CGKRoleObject::calcFortitude() { return m_nFortitude = secondaryStat(m_pRow ? m_pRow->fortitude : 0, kFortitude); }
int CGKRoleObject::calcBlock() { return m_nBlock = secondaryStat(m_pRow ? m_pRow->block : 0, kBlock); }
int CGKRoleObject::calcMiss() { return m_nMiss = secondaryStat(m_pRow ? m_pRow->miss : 0, kMiss); }
int CGKRoleObject::calcUnblock() { return m_nUnblock = secondaryStat(m_pRow ? m_pRow->unblock : 0, kUnblock); }
int CGKRoleObject::calcHit() { return m_nHit = secondaryStat(m_pRow ? m_pRow->hit : 0, kHit); }

// Only the worn items' power counts, plus a flat 200 that does not depend on the row.
int CGKRoleObject::calcPower() { return m_nPower = floorToInt(equipPart(kPower) + 200.0f); }

int CGKRoleObject::GetAdvanceStat(int level, std::string stat) {
    if (!m_pRow) return 0;
    auto it = m_pRow->advanceStats.find(level);
    return it == m_pRow->advanceStats.end() ? 0 : statOf(it->second, stat);
}

int CGKRoleObject::GetStrengthStat(int level, std::string stat) {
    // The level is bounded by the number of entries, not by the keys: with three entries, level 4
    // gives 0 even if a key 4 exists.
    if (!m_pRow || level <= 0 || level > static_cast<int>(m_pRow->strengthStats.size())) return 0;
    auto it = m_pRow->strengthStats.find(level);
    return it == m_pRow->strengthStats.end() ? 0 : statOf(it->second, stat);
}

// --- images, names, colours -------------------------------------------------

std::string CGKRoleObject::GetRoleIcon(E_RESOURCE_TYPE kind) {
    // Looks the row up again from the record's id rather than using m_pRow. Only BIG and ICON give
    // a path.
    SroleCfg* row = lookupRow();
    if (!row) return std::string();
    std::string path = kIconFolder + row->image;
    if (kind == E_RESOURCE_TYPE_BIG) return path;
    if (kind == E_RESOURCE_TYPE_ICON) {
        size_t at = path.find("_big");
        if (at != std::string::npos) path.replace(at, 4, "_icon");
        return path;
    }
    return std::string();
}

std::string CGKRoleObject::GetRoleName() {
    SroleCfg* row = lookupRow();
    return row ? row->name : std::string();
}

cocos2d::ccColor3B CGKRoleObject::GetRoleNameColor() { return QualityColor(m_pRow ? m_pRow->quality : -1, cocos2d::ccBLACK); }

// Quality 1 is blue, 2 and 3 purple, 4 red; 0, -1 and all other values green.
std::string CGKRoleObject::GetRoleIcoBgImg() {
    switch (m_pRow ? m_pRow->quality : -1) {
    case 1: return "uires/ui_3rd/common/bg/frame_blue.png";
    case 2:
    case 3: return "uires/ui_3rd/common/bg/frame_purple.png";
    case 4: return "uires/ui_3rd/common/bg/frame_red.png";
    default: return "uires/ui_3rd/common/bg/frame_green.png";
    }
}

std::string CGKRoleObject::GetRoleSoldierIco() {
    switch (GetSoldierType()) {
    case 1: return "uires/ui_3rd/common/image/dao.png";
    case 2: return "uires/ui_3rd/common/image/qiang.png";
    case 3: return "uires/ui_3rd/common/image/qibing.png";
    case 4: return "uires/ui_3rd/common/image/mou.png";
    case 5: return "uires/ui_3rd/common/image/hong.png";
    default: return std::string();
    }
}

std::string CGKRoleObject::GetRoleSoldierTypeIcon() { return GetRoleSoldierIco(); }
