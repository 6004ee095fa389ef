/*
 * Fills the player's records from the login-data dictionaries and answers queries about them, with
 * level arithmetic drawn from the game data manager's level table. Each Init operation creates its
 * record on first use through ensure and overwrites only the fields it reads, so a later call with
 * fewer members keeps the older values of the rest. Counted currencies all go through attrField,
 * so reads, writes and additions share one mapping. The team queries reach the heroes only through
 * the held-objects holder, and InitMark calls into the script host.
 */
#include "data/object/GKSelfObject.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/util/DeviceTime.h"
#include "core/util/Log.h"
#include "data/GameDataMgr.h"
#include "data/cfg/CfgRow.h"
#include "data/object/GKRoleObject.h"
#include "data/object/GKScriptNotify.h"
#include "data/object/HeldObjects.h"

namespace {

// Counts both signed and unsigned JSON integers, so either kind of number sent for a member is
// treated alike.
bool isIntegerMember(const cs::CSJsonDictionary& d, const char* key) {
    const cs::JsonType t = d.getItemType(key);
    return t == cs::kJsonInt || t == cs::kJsonUInt;
}

// Allocates a default record on first use; the object keeps it until its destructor, so every
// later caller gets the same pointer.
template <typename T>
T* ensure(T*& record) {
    if (!record) record = new T();
    return record;
}

// Member name read as a decimal integer, for the "got" maps and the
// training slots; kept at full width.
int keyOf(const std::string& name) { return cfgAtoi(name); }

// Copies each member of the owner's "got" object into the map under its numeric key. The map is
// never cleared, so entries from earlier calls under other keys stay, and a missing "got" changes
// nothing.
void fillGot(const cs::CSJsonDictionary& owner, std::map<int, int>& got) {
    cs::DictPtr sub(owner.getSubDictionary("got"));
    if (!sub) return;
    for (const std::string& name : sub->getAllMemberNames()) got[keyOf(name)] = sub->getItemIntValue(name.c_str(), 0);
}

SlevelCfgContainer* levelTable() { return CGameDataMgr::GetInst()->GetLevelCfgContainer(); }

// Null when either the table or that level's row is missing; callers then subtract 0 for a missing
// previous row.
const SlevelCfg* levelRow(int level) {
    SlevelCfgContainer* levels = levelTable();
    if (!levels) return nullptr;
    auto it = levels->m_map.find(level);
    return it == levels->m_map.end() ? nullptr : it->second;
}

}  // namespace

// Each record was allocated by ensure or InitRoleTrain and is owned here; a record that was never
// initialised is null, and deleting it does nothing.
CGKSelfObject::~CGKSelfObject() {
    delete m_pInfo;
    delete m_pStatus;
    delete m_pMark;
    delete m_pRoleTrain;
    delete m_pTavern;
    delete m_pActivity;
    delete m_pSign;
    delete m_pLogin;
    delete m_pGoldmine;
    delete m_pBag;
}

// --- initialisation -------------------------------------------------------

void CGKSelfObject::InitInfo(cs::CSJsonDictionary* info) {
    cs::DictPtr d(info);
    if (!d) return;
    SPlayerBaseInfo* r = ensure(m_pInfo);
    const char* name = d->getItemStringValue("un");
    const char* head = d->getItemStringValue("headpic");
    // A missing name or head picture overwrites the old value with an empty string rather than
    // keeping it.
    r->name = name ? name : "";
    r->headpic = head ? head : "";
    r->create = d->getItemIntValue("create", 0);
}

void CGKSelfObject::InitStatus(cs::CSJsonDictionary* status) {
    cs::DictPtr d(status);
    if (!d) return;
    SPlayerStatus* r = ensure(m_pStatus);
    // A member that is not sent takes the -1 default, which marks the value as not sent; star,
    // card_score and smelt_value default to 0 instead.
    r->xp = d->getItemIntValue("xp", -1);
    r->gold = d->getItemIntValue("gold", -1);
    r->cash = d->getItemIntValue("cash", -1);
    r->level = d->getItemIntValue("level", -1);
    r->vip = d->getItemIntValue("vip", -1);
    r->food = d->getItemIntValue("food", -1);
    r->honor = d->getItemIntValue("honor", -1);
    r->soul = d->getItemIntValue("soul", -1);
    r->fight_force = d->getItemIntValue("fight_force", -1);
    r->coin = d->getItemIntValue("coin", -1);
    r->star = d->getItemIntValue("star", 0);
    r->card_score = d->getItemIntVar("card_score", 0);
    r->smelt_value = d->getItemIntVar("smelt_value", 0);
}

void CGKSelfObject::InitMark(cs::CSJsonDictionary* mark) {
    cs::DictPtr d(mark);
    if (!d) return;
    SPlayerMark* r = ensure(m_pMark);
    r->tutorial = d->getItemIntValue("tutorial", 0);
    r->tutorial_open = d->getItemIntValue("tutorial_open", -1);
    r->day = d->getItemIntValue("day", 0);
    r->logins = d->getItemIntValue("logins", 0);
    r->bits = d->getItemIntValue("bits", 0);
    r->daily_task = d->getItemIntValue("daily_task", 0);
    r->food = d->getItemIntValue("food", 0);
    r->npc_output = d->getItemIntValue("npc_output", 0);
    r->yellow = d->getItemIntValue("yellow", 0);
    r->login_days = d->getItemIntValue("login_days", 0);
    r->first_login = d->getItemIntVar("first_login", 0);
    // The dictionary is released before the script runs; the step passed on is the one already
    // copied into the record.
    d.reset();
    requireScriptModule("ceremony/data/player_guide_data");
    executeVoidFunc("setPlayerGuideStepIDAPI", "d", r->tutorial);
}

void CGKSelfObject::InitRoleTrain(cs::CSJsonDictionary* train) {
    cs::DictPtr d(train);
    if (!d) return;
    // The new map is built on its own and swapped in only at the end, so the old map stays in
    // place until the new one is complete and is then deleted.
    std::unique_ptr<RoleTrainMap> slots(new RoleTrainMap());
    for (const std::string& name : d->getAllMemberNames()) {
        cs::DictPtr slot = cs::objectMember(d.get(), name.c_str());
        if (!slot) continue;
        SRoleTrain entry;
        // The 64-bit timer is narrowed to unsigned int, which keeps only its low 32 bits.
        entry.timer = static_cast<unsigned int>(slot->getItemInt64Value("timer", 0));
        entry.level = slot->getItemIntValue("level", 0);
        // insert does not overwrite, so when two member names read as the same number, the first
        // one read wins.
        slots->insert(std::make_pair(keyOf(name), entry));  // the first of a slot stays
    }
    delete m_pRoleTrain;
    m_pRoleTrain = slots.release();
}

void CGKSelfObject::InitTavern(cs::CSJsonDictionary* tavern) {
    cs::DictPtr d(tavern);
    // Seeding runs before the null check, so even a missing tavern section reseeds rand from the
    // device time.
    srand(static_cast<unsigned int>(DeviceTimeNow()));
    if (!d) return;
    STavernInfo* r = ensure(m_pTavern);
    r->cash_count = d->getItemIntValue("cash_count", 0);
    r->cash_free = d->getItemIntValue("cash_free", 0);
    r->cash_round = d->getItemIntValue("cash_round", 0);
    r->comm_count = d->getItemIntValue("comm_count", 0);
    r->comm_free = d->getItemIntValue("comm_free", 0);
    r->first_comm = d->getItemIntValue("first_comm", 0);
}

void CGKSelfObject::InitBagStatus(cs::CSJsonDictionary* bag) {
    cs::DictPtr d(bag);
    if (!d) return;
    SEquipBagInfo* r = ensure(m_pBag);
    r->size = d->getItemIntValue("size", 50);
    r->expand = d->getItemIntValue("expand", 0);
}

void CGKSelfObject::InitGoldmine(cs::CSJsonDictionary* mine) {
    if (!mine) return;
    SGoldmineInfo* r = ensure(m_pGoldmine);
    // A boolean "occupied" leaves the field as it was; any other type, including a missing member,
    // is read with -1 as the default.
    if (mine->getItemType("occupied") != cs::kJsonBool) r->occupied = mine->getItemIntValue("occupied", -1);
    // cash_occ keeps its earlier value when the member is absent.
    if (mine->isKeyValidate("cash_occ")) r->cash_occ = mine->getItemIntVar("cash_occ", 0);
    r->cash = mine->getItemIntValue("cash", -1);
    r->count_day = mine->getItemIntValue("count_day", -1);

    // Without an "occupying" object, all three occupying fields are reset to -1.
    cs::DictPtr occupying = cs::objectMember(mine, "occupying");
    if (occupying) {
        r->occupying_id = occupying->getItemIntValue("id", -1);
        r->occupying_level = occupying->getItemIntValue("level", -1);
        r->occupying_pos = occupying->isKeyValidate("pos") ? occupying->getItemIntVar("pos", -1) : -1;
    } else {
        r->occupying_level = r->occupying_id = r->occupying_pos = -1;
    }

    // An integer "leave" means there is no leave record and resets the three fields to -1. An
    // object fills them, and any other type leaves them unchanged.
    if (isIntegerMember(*mine, "leave")) {
        r->leave_gold = r->leave_enemy = r->leave_time = -1;
    } else if (mine->getItemType("leave") == cs::kJsonObject) {
        cs::DictPtr leave(mine->getSubDictionary("leave"));
        r->leave_gold = leave->getItemIntValue("gold", -1);
        r->leave_enemy = leave->getItemIntValue("enemy", -1);
        r->leave_time = leave->getItemIntValue("time", -1);
    }
}

void CGKSelfObject::InitActivity(cs::CSJsonDictionary* activity) {
    if (!activity) return;
    SActivityInfo* r = ensure(m_pActivity);
    r->online_timer = activity->getItemIntValue("online_timer", 0);
    r->level_pack = activity->getItemIntValue("level_pack", 0);
    r->system_reward = activity->getItemIntValue("system_reward", 0);
    r->yellow_first = activity->getItemIntValue("yellow_first", 0);
    r->seven_days = activity->getItemIntValue("seven_days", 0);
    r->first_pay = activity->getItemIntValue("first_pay", 0);
    r->vip_reward = activity->getItemIntValue("vip_reward", 0);
    // The lists are filled by the same routine that later activity updates call on their own.
    updateActivityList(activity);
}

void CGKSelfObject::updateActivityList(cs::CSJsonDictionary* activity) {
    if (!activity) return;
    SActivityInfo* r = ensure(m_pActivity);
    // Member names 1..last land at entry name + offset; other names are ignored.
    auto copyList = [&](const char* key, int last, int offset) {
        cs::DictPtr sub(activity->getSubDictionary(key));
        if (!sub) return;
        for (const std::string& name : sub->getAllMemberNames()) {
            int n = keyOf(name);
            if (n >= 1 && n <= last) r->list[n + offset] = sub->getItemIntValue(name.c_str(), 0);
        }
    };
    // Each call adds its offset to the member number. For example, vip_buy "1" lands in list[11],
    // and vip_got_times "30" lands in list[71], the highest index these lists reach, just below
    // the month-card slots.
    copyList("pay_list", 9, 0);
    copyList("vip_buy", 30, 10);
    copyList("vip_got_times", 30, 41);
    cs::DictPtr card(activity->getSubDictionary("month_card"));
    if (card) {
        // Month-card values are written only when they are sent, so an update without them keeps
        // the earlier day counts.
        if (card->isKeyValidate("got_day")) r->list[72] = card->getItemIntValue("got_day", 0);
        if (card->isKeyValidate("left_days")) r->list[73] = card->getItemIntValue("left_days", 0);
    }
    // Unlike the list entries, paid is overwritten on every call, with 0 when the member is
    // missing.
    r->paid = activity->getItemIntValue("paid", 0);
}

void CGKSelfObject::InitSign(cs::CSJsonDictionary* sign) {
    cs::DictPtr d(sign);
    if (!d) return;
    // The description text is built only when debug logging is on.
    if (cocos2d::CCLogDebugEnabled()) cocos2d::CCLogDebug("Response: %s", d->getDescription().c_str());
    SSignInfo* r = ensure(m_pSign);
    r->first = d->getItemIntValue("first", 0);
    r->records = d->getItemIntValue("records", 0);
    r->count = d->getItemIntValue("count", 0);
    // Reward marks from earlier calls stay in place for days that are not in this dictionary.
    fillGot(*d, r->got);
    r->current = d->getItemIntVar("current", 0);
}

void CGKSelfObject::InitLogin(cs::CSJsonDictionary* login) {
    cs::DictPtr d(login);
    if (!d) return;
    if (cocos2d::CCLogDebugEnabled()) cocos2d::CCLogDebug("login related: %s", d->getDescription().c_str());
    SLoginInfo* r = ensure(m_pLogin);
    r->count = d->getItemIntValue("count", 0);
    fillGot(*d, r->got);
}

// --- counted attributes ---------------------------------------------------

int* CGKSelfObject::attrField(E_SELF_ATTR attr) {
    // Maps each counted attribute to its status field, so the get, set and add paths share one
    // table. Level, xp, vip and the other status fields cannot be reached this way.
    if (!m_pStatus) return nullptr;
    switch (attr) {
    case E_SELF_ATTR_GOLD: return &m_pStatus->gold;
    case E_SELF_ATTR_HONOR: return &m_pStatus->honor;
    case E_SELF_ATTR_CASH: return &m_pStatus->cash;
    case E_SELF_ATTR_FOOD: return &m_pStatus->food;
    case E_SELF_ATTR_SOUL: return &m_pStatus->soul;
    case E_SELF_ATTR_COIN: return &m_pStatus->coin;
    case E_SELF_ATTR_CARD_SCORE: return &m_pStatus->card_score;
    case E_SELF_ATTR_SMELT_VALUE: return &m_pStatus->smelt_value;
    default: return nullptr;
    }
}

int CGKSelfObject::GetAttrData(E_SELF_ATTR attr) {
    int* field = attrField(attr);
    // -1 also stands for "no such field", so a stored -1 reads the same as an unknown attribute.
    return field ? *field : -1;
}

void CGKSelfObject::SetAttrData(E_SELF_ATTR attr, int value) {
    int* field = attrField(attr);
    if (field) *field = value;
}

void CGKSelfObject::Add(E_SELF_ATTR attr, int count) {
    // An unknown attribute reads -1 and stores nothing; a negative total is
    // still reported.
    long long v = static_cast<long long>(GetAttrData(attr)) + count;
    // The sum is worked in 64 bits so it cannot overflow. Gold 5 with count -8 gives -3, which is
    // logged and stored as 0; 2147483600 plus 100 stops at INT_MAX. For an unknown attribute, the
    // -1 read plus count can still be logged, but SetAttrData stores nothing.
    if (v < 0) {
        CLog* log = CLog::GetInstance();
        log->SetWriteFlag(true);
        log->Print(CLog::error, "void CGKSelfObject::Add(E_SELF_ATTR attr, int count /* = 1 */)");
        log->Print(CLog::error, "attrId: [%d], count: [%d]", static_cast<int>(attr), count);
        log->Write();
        v = 0;
    }
    if (v > INT_MAX) v = INT_MAX;
    SetAttrData(attr, static_cast<int>(v));
}

void CGKSelfObject::AddStarLeft(int count) {
    // Unlike Add, the star count is neither clamped nor logged.
    if (m_pStatus) m_pStatus->star += count;
}

// --- level and experience -------------------------------------------------

int CGKSelfObject::GetPlayerLevel() { return m_pStatus ? m_pStatus->level : -1; }

void CGKSelfObject::SetPlayerLevel(int level) {
    if (!m_pStatus) return;
    // A lower or equal level is accepted only after SetIsReachMaxLevelAndFullExp has set the flag.
    // For example, level 20 stays 20 on SetPlayerLevel(19) until then.
    if (level > m_pStatus->level || m_bReachMaxLevel) m_pStatus->level = level;
}

void CGKSelfObject::AddPlayerExp(int exp) {
    if (!m_pStatus) return;
    long long v = static_cast<long long>(m_pStatus->xp) + exp;
    // Clamped to the int range at both ends, so a large negative exp stops at INT_MIN rather than
    // at 0.
    m_pStatus->xp = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

void CGKSelfObject::SetPlayerExp(int exp) {
    if (m_pStatus) m_pStatus->xp = exp;
}

int CGKSelfObject::GetPlayerExp() {
    if (!m_pStatus || !levelTable()) return -1;
    // xp is cumulative, so progress within this level subtracts the row of the level below. At
    // level 3, with row 2 at 500 and xp 620, this gives 120. Level 1 finds no row 0 and subtracts
    // 0.
    const SlevelCfg* prev = levelRow(m_pStatus->level - 1);
    return m_pStatus->xp - (prev ? prev->exp : 0);
}

int CGKSelfObject::GetPlayerLevelUpExp() {
    if (!m_pStatus) return -1;
    const SlevelCfg* cur = levelRow(m_pStatus->level);
    if (!cur) return -1;
    const SlevelCfg* prev = levelRow(m_pStatus->level - 1);
    // The span of the current level: row 3 at 900 and row 2 at 500 give 400. Returns -1 when the
    // current level has no row.
    return cur->exp - (prev ? prev->exp : 0);
}

int CGKSelfObject::GetMaxLevel() {
    SlevelCfgContainer* levels = levelTable();
    // The last row of the table's list is taken as the maximum level; -1 without a table or with
    // no rows.
    return levels && !levels->m_list.empty() ? levels->m_list.back()->level : -1;
}

int CGKSelfObject::GetMaxLevelExp() {
    SlevelCfgContainer* levels = levelTable();
    return levels && !levels->m_list.empty() ? levels->m_list.back()->exp : -1;
}

int CGKSelfObject::GetMaxLevelUpExp() {
    SlevelCfgContainer* levels = levelTable();
    if (!levels || levels->m_list.empty()) return -1;
    const size_t n = levels->m_list.size();
    // With a single row, that row's whole threshold counts as the span.
    int before = n >= 2 ? levels->m_list[n - 2]->exp : 0;
    return levels->m_list[n - 1]->exp - before;
}

void CGKSelfObject::SetIsReachMaxLevelAndFullExp(int level, int exp) {
    const int maxLevel = GetMaxLevel();
    const int maxExp = GetMaxLevelExp();
    // The flag is only set here and never cleared. At the maximum level, the threshold less one
    // counts as full: with maxExp 10000, xp 9990 plus exp 9 gives 9999, which is enough. A level
    // beyond the maximum sets the flag only when the maximum is at least 2, so a missing table
    // (-1) changes nothing.
    if (level == maxLevel && maxExp >= 1 && m_pStatus) {
        // Signed sums: an unsent experience (-1) never reads as full.
        if (static_cast<long long>(m_pStatus->xp) + exp >= static_cast<long long>(maxExp) - 1) m_bReachMaxLevel = true;
    } else if (level > maxLevel && maxLevel >= 2) {
        m_bReachMaxLevel = true;
    }
}

// --- other records --------------------------------------------------------

std::string CGKSelfObject::GetPlayerName() { return m_pInfo ? m_pInfo->name : std::string(); }
int CGKSelfObject::GetPlayCreateTime() { return m_pInfo ? m_pInfo->create : 0; }
int CGKSelfObject::GetGuideStepID() { return m_pMark ? m_pMark->tutorial : 0; }
void CGKSelfObject::SetGuideStepID(int step) { if (m_pMark) m_pMark->tutorial = step; }
int CGKSelfObject::getOpenFunStep() { return m_pMark ? m_pMark->tutorial_open : -1; }
int CGKSelfObject::GetRongLianValue() { return m_pStatus ? m_pStatus->smelt_value : 0; }
void CGKSelfObject::SetRongLianValue(int value) { if (m_pStatus) m_pStatus->smelt_value = value; }
int CGKSelfObject::GetEquipMaxSize() { return m_pBag ? m_pBag->size : 0; }
int CGKSelfObject::GetEquipExpand() { return m_pBag ? m_pBag->expand : 0; }
void CGKSelfObject::SetEquipMaxSize(int size) { if (m_pBag) m_pBag->size = size; }
void CGKSelfObject::SetEquipExpand(int expand) { if (m_pBag) m_pBag->expand = expand; }

int CGKSelfObject::GetTavernCashCount() { return m_pTavern ? m_pTavern->cash_count : 0; }
int CGKSelfObject::GetTavernCashFree() { return m_pTavern ? m_pTavern->cash_free : 0; }
int CGKSelfObject::GetTavernCashRound() { return m_pTavern ? m_pTavern->cash_round : 0; }
int CGKSelfObject::GetTavernCommonCount() { return m_pTavern ? m_pTavern->comm_count : 0; }
int CGKSelfObject::GetTavernCommonFree() { return m_pTavern ? m_pTavern->comm_free : 0; }
int CGKSelfObject::GetTavernFirstFree() { return m_pTavern ? m_pTavern->first_comm : 0; }
void CGKSelfObject::SetTavernCashCount(int value) { if (m_pTavern) m_pTavern->cash_count = value; }
void CGKSelfObject::SetTavernCashFree(int value) { if (m_pTavern) m_pTavern->cash_free = value; }
void CGKSelfObject::SetTavernCashRound(int value) { if (m_pTavern) m_pTavern->cash_round = value; }
void CGKSelfObject::SetTavernCommonCount(int value) { if (m_pTavern) m_pTavern->comm_count = value; }
void CGKSelfObject::SetTavernCommonFree(int value) { if (m_pTavern) m_pTavern->comm_free = value; }
void CGKSelfObject::SetTavernFirstFree(int value) { if (m_pTavern) m_pTavern->first_comm = value; }

void CGKSelfObject::setCashOccTime(int value) {
    if (m_pGoldmine) m_pGoldmine->cash_occ = value;
}

void CGKSelfObject::ClearGoldmineOccupyInfo() {
    // Creates the gold-mine record if it is missing, unlike setCashOccTime, which does nothing
    // without one.
    SGoldmineInfo* r = ensure(m_pGoldmine);
    r->occupying_level = r->occupying_id = r->occupying_pos = -1;
}

std::string CGKSelfObject::getRoleTrainJson() {
    if (!m_pRoleTrain) return std::string();
    cs::CSJsonDictionary dict;
    // Slot numbers become decimal member names, so the text is a JSON object keyed by slot.
    for (const auto& slot : *m_pRoleTrain) {
        cs::CSJsonDictionary entry;
        // Timers are times of day in seconds; beyond the int range they go
        // as numbers so nothing is cut.
        if (slot.second.timer <= static_cast<unsigned int>(INT_MAX)) entry.insertItem("time", static_cast<int>(slot.second.timer));
        else entry.insertItem("time", static_cast<double>(slot.second.timer));
        entry.insertItem("level", slot.second.level);
        dict.insertItem(std::to_string(slot.first).c_str(), &entry);
    }
    return dict.getDescription();
}

void CGKSelfObject::setRoleTrainData(int slot, std::string what, int value) {
    if (!m_pRoleTrain) return;
    auto it = m_pRoleTrain->find(slot);
    if (it == m_pRoleTrain->end()) return;
    // The time goes through an unsigned conversion, so -1 is stored as UINT_MAX, which
    // getRoleTrainJson then writes as a double.
    if (what == "level") it->second.level = value;
    else if (what == "time") it->second.timer = static_cast<unsigned int>(value);
}

// --- team -------------------------------------------------------------------

int CGKSelfObject::GetFightForce() {
    // Summed in 64 bits and clamped to the int range when stored.
    long long sum = 0;
    HeldObjects* held = GetHeldObjects();
    // Ids first: the fight force is a script call that may change the heroes.
    for (int id : held->heroIds()) {
        CGKRoleObject* hero = held->hero(id);
        // A null hero, such as an id no longer held after an earlier script call, or a hero that
        // is not assigned adds nothing.
        if (hero && hero->IsAssigned()) sum += hero->GetFightForce();
    }
    // The previous sum is shifted before the new one is stored, so GetPrevFightForce reports the
    // result of the call before this one.
    m_nPrevFightForce = m_nCurFightForce;
    m_nCurFightForce = sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
    return m_nCurFightForce;
}

std::string CGKSelfObject::GetBattleRoleIco() {
    std::string icon;
    // Starting at 0 with a strict comparison skips every hero whose force is 0 or less and keeps
    // the earliest of equal forces.
    int best = 0;
    HeldObjects* held = GetHeldObjects();
    // A copy: the script calls below may re-sort the cached list.
    const std::vector<CGKRoleObject*> heroes = held->heroesTeamFirst();
    for (CGKRoleObject* hero : heroes) {
        // holds() is checked before the hero is touched, so heroes let go during earlier script
        // calls are skipped.
        if (!held->holds(hero) || !hero->IsAssigned()) continue;
        int force = hero->GetFightForce();
        if (force > best) {
            best = force;
            icon = hero->GetRoleIcon(E_RESOURCE_TYPE_ICON);
        }
    }
    return icon;
}
