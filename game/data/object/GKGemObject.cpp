/*
 * Implements the gem stack's getters over its gem.dat row and the rule that caps gem levels by the
 * server's age. Each getter reads m_pRow, set by InitWithIdCount, and falls back to "", 0, -1 or
 * white when there is no row. IsMax joins the free functions: the server's opening date and
 * today's date come from the player object as YYYYMMDD digits, OpenDaysBetween turns them into a
 * calendar day count, GemLevelCapForOpenDays turns that count into a level cap, and the gem's
 * level (id % 100) is compared with the cap.
 */
#include "data/object/GKGemObject.h"

#include <cstdio>

#include "data/GameDataMgr.h"
#include "data/cfg/QualityColor.h"
#include "data/object/ObjectPlayer.h"

namespace {

const char* const kIconFolder = "uires/ui_3rd/icon/";

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, long long m, long long d) {
    // Years are shifted so they start in March, which puts any leap day at the end of the year.
    // For 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080
    // - 719468 gives 0.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 from a negative year makes the integer division round down rather than
    // toward zero, so yoe stays within 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

long long daysOfDigits(int digits) {
    // Splits YYYYMMDD digits into year (digits / 10000), month ((digits / 100) % 100) and day
    // (digits % 100); each part is passed on as it is.
    return daysFromCivil(digits / 10000, (digits / 100) % 100, digits % 100);
}

}  // namespace

int OpenDaysBetween(int fromDigits, int toDigits) {
    // The + 1 counts both ends, so equal dates give 1 and the next calendar day gives 2. The
    // result is clamped to plus or minus 2147483647 before it is narrowed to int.
    long long days = daysOfDigits(toDigits) - daysOfDigits(fromDigits) + 1;
    if (days > 2147483647LL) return 2147483647;
    if (days < -2147483647LL) return -2147483647;
    return static_cast<int>(days);
}

int GemLevelCapForOpenDays(int days) {
    int cap = 0;
    SgemOpenCfgContainer* caps = CGameDataMgr::GetInst()->GetGemOpenCfgContainer();
    if (!caps) return 0;
    // The map is walked in key order and every row whose openDay has been reached overwrites cap,
    // so the last such row wins, not the largest cap. With rows {openDay 1, cap 3} and {openDay 8,
    // cap 5}, 7 days gives 3 and 8 days gives 5.
    for (const auto& entry : caps->m_map) {
        if (entry.second->openDay <= days) cap = entry.second->maxGemLevel;
    }
    return cap;
}

int CGKGemObject::GetID() { return m_pRow ? m_pRow->id : -1; }

void CGKGemObject::InitWithIdCount(int id, int count) {
    if (id < 1) return;
    SgemCfgContainer* gems = CGameDataMgr::GetInst()->GetGemCfgContainer();
    m_pRow = nullptr;
    if (gems) {
        auto it = gems->m_map.find(id);
        if (it != gems->m_map.end()) m_pRow = it->second;
    }
    bindCount(id, count, m_pRow != nullptr);
}

std::string CGKGemObject::GetGemName() { return m_pRow ? m_pRow->name : std::string(); }

cocos2d::ccColor3B CGKGemObject::GetNameColor() {
    if (!m_pRow) return GK_WHITE;
    // Gem grades stop at orange: a "red" word names no gem colour.
    int quality = QualityOfWord(m_pRow->qualityWord);
    if (quality == E_ROLE_QUALITY_RED) quality = E_ROLE_QUALITY_ERROR;
    return QualityColor(quality, GK_WHITE);
}

std::string CGKGemObject::GetResource() { return m_pRow ? kIconFolder + m_pRow->image : std::string(); }

std::string CGKGemObject::GetDesc() { return m_pRow ? m_pRow->desc : std::string(); }

int CGKGemObject::GetSellPrice() { return m_pRow ? m_pRow->sellPrice : 0; }

std::string CGKGemObject::GetAttrName() {
    if (!m_pRow) return std::string();
    // A linear lookup from the row's attribute word to a localisation key; a word that is not in
    // the table gives "".
    static const struct {
        const char* word;
        const char* key;
    } kNames[] = {
        {"attack", "E_STR_ATTR_ATTACK_NAME"},       {"defence", "E_STR_ATTR_DEFENSE_NAME"},
        {"mdefence", "E_STR_ATTR_MAGIC_DEFENSE_NAME"}, {"magic", "E_STR_ATTR_MAGIC_NAME"},
        {"health", "E_STR_ATTR_SOLDIER_NAME"},      {"critdamage", "E_STR_ATTR_CRITICAL_NAME"},
        {"fortitude", "E_STR_ATTR_FORTITUDE_NAME"}, {"block", "E_STR_ATTR_BLOCK_NAME"},
        {"power", "E_STR_ATTR_MORALE_NAME"},
    };
    for (const auto& n : kNames) {
        if (m_pRow->attr == n.word) return getLocalStringValue(n.key);
    }
    return std::string();
}

std::string CGKGemObject::GetAttrValue() {
    if (!m_pRow) return std::string();
    char text[32];
    // 32 bytes hold the sign and every digit of any int.
    snprintf(text, sizeof text, "+%d", m_pRow->attrValue);
    return text;
}

int CGKGemObject::GetAttrValueInt() { return m_pRow ? m_pRow->attrValue : 0; }

int CGKGemObject::GetQualityLevel() { return m_pRow ? m_pRow->qualityLevel : 0; }

bool CGKGemObject::IsMax() {
    if (!m_pRow) return false;
    // Calendar days, so a month or year boundary counts one day, not the
    // difference of the YYYYMMDD numbers.
    ObjectPlayer* player = GetObjectPlayer();
    int days = OpenDaysBetween(player->serverDateDigital(), player->currentDateDigital());
    // Without gemopen.dat rows, or before the first openDay, the cap is 0, so any gem counts as at
    // its maximum.
    return GetGemLevel() >= GemLevelCapForOpenDays(days);
}
