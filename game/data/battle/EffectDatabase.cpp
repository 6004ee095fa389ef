/*
 * Reads the battle effect table into one process-wide instance and answers its cells per soldier
 * type and skill. load() skips one header line, keeps lines of exactly 38 cells, turns cells 0 and
 * 1 into a key with MakeKey, and stores the rest through readRow. Each per-row getter goes through
 * GetRow, then answers the stored value, a default for a missing row, or null for an "NA" entry or
 * text. HitElement walks the "slot:multiplier;" pairs after a "*" in its skin with a cursor kept
 * in m_pv, which startPv() resets and nextPv() advances.
 */
#include "data/battle/EffectDatabase.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/json/CSJsonDictionary.h"
#include "core/util/FileUtil.h"
#include "data/battle/CoreBattle.h"
#include "data/cfg/CfgRow.h"

namespace {

const char* const kEffectFile = "data/fightEffect.dat";
const size_t kEffectCells = 38;
// skinName keeps at most this many characters of the text before the first "*".
const size_t kSkinNameLimit = 1023;
const size_t kPairTextLimit = 63;

EffectDatabase* g_effectDb = nullptr;

// Cells first..first+5: skin text, descr flag, sound, sound delay, fix x, fix y.
HitElement readHit(const CfgRow& cells, size_t first) {
    // For first 8 this reads cells 8 to 13, the hit entry.
    HitElement hit;
    hit.skin = cells.str(first);
    hit.descr = cells.toInt(first + 1);
    hit.sound = cells.str(first + 2);
    hit.soundDelay = cells.toFloat(first + 3);
    hit.fix_x = cells.toFloat(first + 4);
    hit.fix_y = cells.toFloat(first + 5);
    // Runs after skin is set, since skinName and the pair cursor are both derived from it.
    hit.updateSkinName();
    return hit;
}

EffectElement readRow(const CfgRow& cells) {
    // Cells 0 and 1 are the key, read by load(); groups of six cells start at 2, 8, 14 and 20, and
    // cells 26 to 37 hold the row's own fields.
    EffectElement row;
    row.effectSelf = readHit(cells, 2);
    row.hit = readHit(cells, 8);
    row.foot = readHit(cells, 14);
    row.opFoot = readHit(cells, 20);
    row.text = cells.str(26);
    row.buffActivator = cells.str(27);
    row.buffActivatorX = cells.toFloat(28);
    row.buffActivatorY = cells.toFloat(29);
    row.opBuffActivator = cells.str(30);
    row.opBuffActivatorX = cells.toFloat(31);
    row.opBuffActivatorY = cells.toFloat(32);
    row.buffActivatorDelay = cells.toFloat(33);
    row.whiteScreen = cells.toInt(34);
    row.whiteScreenDelay = cells.toFloat(35);
    row.shakeScreen = cells.toInt(36);
    row.shakeScreenDelay = cells.toFloat(37);
    return row;
}

// Only the exact text "NA" becomes null; an empty cell comes back as an empty text.
const char* nameOrNull(const std::string& name) { return name == "NA" ? nullptr : name.c_str(); }

// Looks only at the skin, so an "NA" entry is hidden even when its sound is set.
const HitElement* entryOrNull(const HitElement& entry) { return entry.isActionNA() ? nullptr : &entry; }

}  // namespace

// --- HitElement ---

float HitElement::GetSoundDelay() const { return soundDelay * GetUnitTime(); }

bool HitElement::isSkinStarred() const { return skin.find('*') != std::string::npos; }

void HitElement::updateSkinName() {
    size_t star = skin.find('*');
    // With no "*", star is npos and the min gives 1023, so the whole skin (up to 1023 characters)
    // becomes the name; "fire*1:2;" gives "fire" and a cursor at 4.
    skinName = skin.substr(0, std::min(star, kSkinNameLimit));
    m_pv = star;
}

const char* HitElement::startPv() const {
    m_pv = skin.find('*');
    return m_pv == std::string::npos ? nullptr : skin.c_str() + m_pv;
}

bool HitElement::nextPv(int* slot, int* multiplier) const {
    // Trace of "fire*1:2;3:4;": the cursor at 4 finds ";" at 8 and reads "1:2", then from 8 finds
    // 12 and reads "3:4"; a third call finds no ";" and answers false.
    if (m_pv == std::string::npos) return false;
    size_t end = skin.find(';', m_pv + 1);
    if (end == std::string::npos) return false;
    std::string pair = skin.substr(m_pv + 1, std::min(end - m_pv - 1, kPairTextLimit));
    // The cursor moves before the pair is parsed, so a malformed pair is passed over and the next
    // call reads the one after it.
    m_pv = end;
    int a = 0;
    int b = 0;
    // Both numbers must be read: "1:" or "x:2" answers false and leaves the outputs untouched.
    if (std::sscanf(pair.c_str(), "%d:%d", &a, &b) != 2) return false;
    if (slot) *slot = a;
    if (multiplier) *multiplier = b;
    return true;
}

// --- EffectDatabase ---

EffectDatabase* EffectDatabase::sharedDb() {
    if (g_effectDb == nullptr) {
        g_effectDb = new EffectDatabase();
        g_effectDb->load();
    }
    return g_effectDb;
}

void EffectDatabase::purge() {
    delete g_effectDb;
    g_effectDb = nullptr;
}

void EffectDatabase::Reload() { load(); }

void EffectDatabase::load() {
    // Cleared first because emplace never replaces a row, so old rows would otherwise survive
    // Reload().
    m_rows.clear();
    const std::string text = CFileUtil::GetFileByName(kEffectFile);
    forEachTableRow(text, TableRules::Exactly(1, kEffectCells), [this](const CfgRow& cells) {
        int key = 0;
        // A row whose key MakeKey refuses is dropped without notice.
        if (!MakeKey(cells.toInt(0), cells.toInt(1), &key)) return;
        m_rows.emplace(key, readRow(cells));  // an existing key keeps its first row
    });
}

bool EffectDatabase::MakeKey(int soldierType, int skill, int* key) {
    if (skill < 0 || skill > 255) return false;
    // Widened so the product cannot overflow before the range check; soldier type 3 with skill 5
    // gives 773, and type -1 with skill 5 gives -251.
    long long wide = static_cast<long long>(soldierType) * 256 + skill;
    if (wide < INT_MIN || wide > INT_MAX) return false;
    *key = static_cast<int>(wide);
    return true;
}

const EffectElement* EffectDatabase::GetRow(int soldierType, int skill) const {
    int key = 0;
    if (!MakeKey(soldierType, skill, &key)) return nullptr;
    auto it = m_rows.find(key);
    return it == m_rows.end() ? nullptr : &it->second;
}

const HitElement* EffectDatabase::GetEffectSelf(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? entryOrNull(row->effectSelf) : nullptr;
}

const HitElement* EffectDatabase::GetHit(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    // The hit entry is not filtered for "NA", unlike the effect self, foot and op foot entries.
    return row ? &row->hit : nullptr;
}

const HitElement* EffectDatabase::GetFoot(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? entryOrNull(row->foot) : nullptr;
}

const HitElement* EffectDatabase::GetOpFoot(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? entryOrNull(row->opFoot) : nullptr;
}

const char* EffectDatabase::GetText(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? nameOrNull(row->text) : nullptr;
}

const char* EffectDatabase::GetBuffActivator(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? nameOrNull(row->buffActivator) : nullptr;
}

const char* EffectDatabase::GetOpBuffActivator(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? nameOrNull(row->opBuffActivator) : nullptr;
}

cocos2d::CCPoint EffectDatabase::GetBuffActivatorOffset(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? cocos2d::CCPoint(row->buffActivatorX, row->buffActivatorY) : cocos2d::CCPoint(0, 0);
}

cocos2d::CCPoint EffectDatabase::GetOpBuffActivatorOffset(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? cocos2d::CCPoint(row->opBuffActivatorX, row->opBuffActivatorY) : cocos2d::CCPoint(0, 0);
}

float EffectDatabase::GetBuffActivatorDelay(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? row->buffActivatorDelay : 0.0f;
}

float EffectDatabase::GetWhiteScreenDelay(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? row->whiteScreenDelay : 0.0f;
}

float EffectDatabase::GetShakeScreenDelay(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? row->shakeScreenDelay : 0.0f;
}

int EffectDatabase::GetWhiteScreen(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? row->whiteScreen : 0;
}

int EffectDatabase::GetShakeScreen(int soldierType, int skill) const {
    const EffectElement* row = GetRow(soldierType, skill);
    return row ? row->shakeScreen : 0;
}

const char* EffectDatabase::GetEffectSelfJson(int soldierType, int skill) {
    const HitElement* self = GetEffectSelf(soldierType, skill);
    if (self == nullptr) return nullptr;
    cs::CSJsonDictionary dict;
    // The keys are the accessor names; the sound delay is scaled by the unit time in force at the
    // moment of the call.
    dict.insertItem("GetSoundDelay", static_cast<double>(self->GetSoundDelay()));
    dict.insertItem("isSkinStarred", self->isSkinStarred());
    dict.insertItem("isDescr", self->isDescr());
    dict.insertItem("getSkinName", self->getSkinName());
    dict.insertItem("isActionNA", self->isActionNA());
    dict.insertItem("sound", self->sound.c_str());
    dict.insertItem("fix_x", static_cast<double>(self->fix_x));
    dict.insertItem("fix_y", static_cast<double>(self->fix_y));
    m_json = dict.getDescription();
    return m_json.c_str();
}
