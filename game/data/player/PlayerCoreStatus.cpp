// PlayerCore: currencies, level, records, materials and units.
#include "core/services/RoleReport.h"
#include "data/GameDataMgr.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/player/VipProfile.h"

namespace PlayerCore {

namespace {

// Reads one self attribute, or 0 without a self object, so the currency getters cannot tell an
// empty purse from a missing player.
int attr(E_SELF_ATTR which) {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetAttrData(which) : 0;
}

// Without a self object the delta is dropped, not kept for a later self object.
void addAttr(E_SELF_ATTR which, int delta) {
    if (CGKSelfObject* self = getSelfObject()) self->Add(which, delta);
}

SPlayerStatus* status() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetPlayerStatus() : nullptr;
}

// The activity record of the self object, null without one.
SActivityInfo* ownActivity() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->getActivity() : nullptr;
}

// One activity-list slot. An index outside 0 to kListSize-1, or a missing activity record, gives
// 0. The callers' own range checks only narrow which slots each question may reach.
int activityEntry(int index) {
    SActivityInfo* activity = ownActivity();
    if (!activity || index < 0 || index >= SActivityInfo::kListSize) return 0;
    return activity->list[index];
}

// The month card's claim day ("got_day") and remaining days.
const int kMonthCardGotDay = 72;
// Slot layout: pay counters use slots 1-9, VIP purchase marks 11-40 and VIP purchase counts 42-71,
// so these two slots sit after all three ranges.
const int kMonthCardLeftDays = 73;

}  // namespace

int getCashValue() { return attr(E_SELF_ATTR_CASH); }
int getGoldValue() { return attr(E_SELF_ATTR_GOLD); }
int getHonorValue() { return attr(E_SELF_ATTR_HONOR); }
int getFoodValue() { return attr(E_SELF_ATTR_FOOD); }
int getSoulValue() { return attr(E_SELF_ATTR_SOUL); }
void addCashDelta(int delta) { addAttr(E_SELF_ATTR_CASH, delta); }
void addGoldDelta(int delta) { addAttr(E_SELF_ATTR_GOLD, delta); }
void addHonorDelta(int delta) { addAttr(E_SELF_ATTR_HONOR, delta); }
void addFoodDelta(int delta) { addAttr(E_SELF_ATTR_FOOD, delta); }
void addSoulDelta(int delta) { addAttr(E_SELF_ATTR_SOUL, delta); }

void setCash(int value) {
    if (CGKSelfObject* self = getSelfObject()) self->SetAttrData(E_SELF_ATTR_CASH, value);
}

int getRongLianValue() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetRongLianValue() : 0;
}

void setRongLianValue(int value) {
    if (CGKSelfObject* self = getSelfObject()) self->SetRongLianValue(value);
}

int getPlayerLevel() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetPlayerLevel() : 0;
}

// The old level is read before the write so the report fires only on a rise from a known level.
// For example, 0 to 5 sends nothing, 5 to 6 sends one "levelUp", and 6 to 6 or 6 to 4 send
// nothing.
void setPlayerLevel(int level) {
    CGKSelfObject* self = getSelfObject();
    if (!self) return;
    const int old = self->GetPlayerLevel();
    self->SetPlayerLevel(level);
    if (old > 0 && old < level) GetRoleReport()->sendUserDataToSdkServer("levelUp");
}

int getPlayerExp() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetPlayerExp() : 0;
}

void setPlayerExp(int exp) {
    if (CGKSelfObject* self = getSelfObject()) self->SetPlayerExp(exp);
}

// The answer is the status record's xp after the add. It is 0 when the status record is missing,
// even though the experience was still added.
int addPlayerExp(int exp) {
    CGKSelfObject* self = getSelfObject();
    if (!self) return 0;
    self->AddPlayerExp(exp);
    SPlayerStatus* s = self->GetPlayerStatus();
    return s ? s->xp : 0;
}

int getPlayerVIP() {
    SPlayerStatus* s = status();
    return s ? s->vip : 0;
}

void setPlayerVIP(int vip) {
    if (SPlayerStatus* s = status()) s->vip = vip;
}

std::string getPlayerName() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetPlayerName() : std::string();
}

// Writes the player info record directly. A null name stores an empty string; without a self
// object or info record nothing changes.
void setPlayerName(const char* name) {
    CGKSelfObject* self = getSelfObject();
    if (!self || !self->GetPlayerInfo()) return;
    self->GetPlayerInfo()->name = name ? name : "";
}

int getPlayerFightForce() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetFightForce() : 0;
}

void JudegeIsReachMaxLevel(int level, int exp) {
    if (CGKSelfObject* self = getSelfObject()) self->SetIsReachMaxLevelAndFullExp(level, exp);
}

bool IsReachMaxLevel() {
    CGKSelfObject* self = getSelfObject();
    return self && self->IsReachMaxLevelAndFullExp();
}

// These getters answer -1 rather than 0, so callers can tell a missing self object from a real 0.
int getPlayerMaxLevel() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetMaxLevel() : -1;
}

int getPlayerMaxLevelExp() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetMaxLevelExp() : -1;
}

int getEquipMaxSize() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetEquipMaxSize() : -1;
}

int getEquipExpand() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetEquipExpand() : -1;
}

void setEquipMaxSize(int size) {
    if (CGKSelfObject* self = getSelfObject()) self->SetEquipMaxSize(size);
}

void setEquipExpand(int expand) {
    if (CGKSelfObject* self = getSelfObject()) self->SetEquipExpand(expand);
}

// --- records ---

SSignInfo* getSignData() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetSign() : nullptr;
}

SLoginInfo* getLoginData() {
    CGKSelfObject* self = getSelfObject();
    return self ? self->GetLoginData() : nullptr;
}

// Without a self object, one default-built record is allocated on first use and kept for the
// process. Every fallback call shares it, so a write through it is seen by later fallback reads.
SGoldmineInfo* getGoldMineInfo() {
    CGKSelfObject* self = getSelfObject();
    if (self) return self->GetGoldmineSomeData();
    static SGoldmineInfo* s_fallback = new SGoldmineInfo();
    return s_fallback;
}

int getGoldMineOccupiedTimes() {
    // This can still be null: a self object that has no gold-mine record returns null here.
    SGoldmineInfo* mine = getGoldMineInfo();
    return mine ? mine->occupied : 0;
}

int getGoldMineCashOccTime() {
    SGoldmineInfo* mine = getGoldMineInfo();
    return mine ? mine->cash_occ : 0;
}

// Both gold-mine limits come from the VIP table at the current VIP level, which reads as 0 without
// a status record.
int getGoldMineOccFreeTime() { return VipProfile::getFreeMineOccupationTimes(getPlayerVIP()); }

int getGoldMineCashOccMaxBuyTime() { return VipProfile::getPaidMineOccupationTimes(getPlayerVIP()); }

// The getters below use ownActivity, not this function, so without a self object they answer 0
// instead of reading the shared fallback.
SActivityInfo* getActivityData() {
    CGKSelfObject* self = getSelfObject();
    if (self) return self->getActivity();
    static SActivityInfo* s_fallback = new SActivityInfo();
    return s_fallback;
}

int getCashAccumulated() {
    SActivityInfo* activity = ownActivity();
    return activity ? activity->paid : 0;
}

// Pay counter n lives at slot n, so n = 3 reads list[3]. n of 0 or 10 gives 0 without touching the
// list.
int getPayTimesForID(int n) { return n >= 1 && n <= 9 ? activityEntry(n) : 0; }

// The purchase mark of VIP level n is slot n + 10: level 1 reads list[11] and level 30 reads
// list[40].
int getVipBoughtForLevel(int n) { return n >= 1 && n <= 30 ? activityEntry(n + 10) : 0; }

void markVipBoughtForLevel(int n) {
    SActivityInfo* activity = ownActivity();
    // Sets slot n + 10 to 1. Outside levels 1-30, or without an activity record, nothing changes.
    if (activity && n >= 1 && n <= 30) activity->list[n + 10] = 1;
}

// The purchase count of level n is slot n + 41: level 1 reads list[42] and level 30 reads
// list[71].
int getVipBuyTimes(int n) { return n >= 1 && n <= 30 ? activityEntry(n + 41) : 0; }

int getActiveMonthPlayerLeftDays() { return activityEntry(kMonthCardLeftDays); }

// Without an activity record the stored day reads 0, so the answer is false unless today's digits
// are also 0.
bool isActiveMonthPlayerDayAwardClaimed() { return activityEntry(kMonthCardGotDay) == getCurrentDateDigital(); }

int getFirstPay() {
    SActivityInfo* activity = ownActivity();
    return activity ? activity->first_pay : 0;
}

void setFirstPay(int value) {
    if (SActivityInfo* activity = ownActivity()) activity->first_pay = value;
}

// --- materials ---

int getMaterialCount(int id) {
    // The lookup creates an unbound stack for an unknown id, so even reading a count may add an
    // object to the manager. The same holds for the three text getters below.
    CGKMaterialObject* material = getMaterialObjectByID(id);
    return material ? material->GetCount() : 0;
}

std::string getMaterialDesc(int id) {
    CGKMaterialObject* material = getMaterialObjectByID(id);
    return material ? material->GetDesc() : std::string();
}

std::string getMaterialNameByID(int id) {
    CGKMaterialObject* material = getMaterialObjectByID(id);
    return material ? material->GetMaterialName() : std::string();
}

std::string getMaterialIcoByID(int id) {
    CGKMaterialObject* material = getMaterialObjectByID(id);
    return material ? material->GetResource() : std::string();
}

void addMaterialDelta(int id, int delta) {
    // The material.dat check comes first, so a delta for an id without a row never creates a
    // stack.
    if (!CGameDataMgr::GetInst()->GetMaterialData(id)) return;
    if (CGKMaterialObject* material = getMaterialObjectByID(id)) material->Add(delta);
}

// --- units ---

namespace {
// Ids up to and including this value read the role table; larger ids read the monster table. So
// 1000 is a hero and 1001 a monster.
const int kLastHeroId = 1000;
}

int getSoldierTypeByID(int id) {
    CGameDataMgr* data = CGameDataMgr::GetInst();
    if (id <= kLastHeroId) {
        SroleCfg* row = data->GetRoleData(id);
        // A missing row gives soldier type 1, not 0.
        return row ? row->soldierType : 1;
    }
    SmonsterCfg* row = data->GetMonsterData(id);
    return row ? row->soldierType : 1;
}

int getSoldierGodByID(int id) {
    CGameDataMgr* data = CGameDataMgr::GetInst();
    if (id <= kLastHeroId) {
        SroleCfg* row = data->GetRoleData(id);
        return row ? row->god : 0;
    }
    SmonsterCfg* row = data->GetMonsterData(id);
    return row ? row->god : 0;
}

const char* getSoldierGodUrlByID(int id) {
    CGameDataMgr* data = CGameDataMgr::GetInst();
    if (id <= kLastHeroId) {
        SroleCfg* row = data->GetRoleData(id);
        // The pointer points into the table row's string, so it stays valid only while that row
        // and its godRes are unchanged.
        return row ? row->godRes.c_str() : nullptr;
    }
    SmonsterCfg* row = data->GetMonsterData(id);
    return row ? row->godRes.c_str() : nullptr;
}

std::string getSoldierTypeIcon(int type) {
    static const char* const kIcons[] = {
        "uires/ui_3rd/common/image/dao.png",  "uires/ui_3rd/common/image/qiang.png",
        "uires/ui_3rd/common/image/qibing.png", "uires/ui_3rd/common/image/mou.png",
        "uires/ui_3rd/common/image/hong.png",
    };
    // Types 1 to 5 map to the paths in order, type 1 to the first and type 5 to the last. Any
    // other type, 0 included, gives an empty string.
    return type >= 1 && type <= 5 ? kIcons[type - 1] : "";
}

}  // namespace PlayerCore
