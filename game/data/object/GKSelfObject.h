#pragma once
// The player's own record: account data, currencies and level, tutorial
// marks, tavern counters, equipment bag size, gold-mine state, activity and
// pay counters, sign-in and login rewards, hero-training slots.
//
// Each record is null until its initialisation operation first runs, then
// kept and refilled by later calls. "Takes" below means the operation
// deletes the dictionary (on every path); "borrows" that the caller keeps
// it. Main thread only.
#include <map>
#include <string>

#include "data/object/GKObject.h"

namespace cs {
class CSJsonDictionary;
}

// The counted status fields.
enum E_SELF_ATTR {
    E_SELF_ATTR_GOLD = 0,
    E_SELF_ATTR_HONOR = 1,
    E_SELF_ATTR_CASH = 2,
    E_SELF_ATTR_FOOD = 3,
    E_SELF_ATTR_SOUL = 4,
    E_SELF_ATTR_COIN = 5,
    E_SELF_ATTR_CARD_SCORE = 6,
    E_SELF_ATTR_SMELT_VALUE = 7,
};

struct SPlayerBaseInfo {
    std::string name;     // "un"
    std::string headpic;  // "headpic"
    int create = 0;       // account creation time
};

// -1 marks a value the server did not send.
struct SPlayerStatus {
    int xp = -1;  // cumulative player experience
    int gold = -1;
    int cash = -1;
    int level = -1;
    int vip = -1;
    int food = -1;
    int honor = -1;
    int soul = -1;
    int fight_force = -1;
    int coin = -1;
    int star = 0;
    int card_score = 0;
    int smelt_value = 0;
};

struct SPlayerMark {
    int tutorial = 0;
    int tutorial_open = -1;
    int day = 0;
    int logins = 0;
    int bits = 0;
    int daily_task = 0;
    int food = 0;
    int npc_output = 0;
    int yellow = 0;
    int login_days = 0;
    int first_login = 0;
};

// One hero-training slot.
struct SRoleTrain {
    unsigned int timer = 0;
    int level = 0;
};
typedef std::map<int, SRoleTrain> RoleTrainMap;

struct STavernInfo {
    int cash_count = 0;
    int cash_free = 0;
    int cash_round = 0;
    int comm_count = 0;
    int comm_free = 0;
    int first_comm = 0;
};

struct SEquipBagInfo {
    int size = 50;
    int expand = 0;
};

struct SGoldmineInfo {
    int occupied = 0;
    int cash_occ = 0;
    int cash = 0;
    int occupying_level = -1;
    int occupying_id = -1;
    int occupying_pos = -1;
    int leave_gold = -1;
    int leave_enemy = -1;
    int leave_time = -1;
    int count_day = 0;
};

struct SActivityInfo {
    static const int kListSize = 74;
    int online_timer = 0;
    int level_pack = 0;
    int system_reward = 0;
    int yellow_first = 0;
    int seven_days = 0;
    int first_pay = 0;
    int paid = 0;
    int vip_reward = 0;
    // 1-9: "pay_list" counters; 11-40: "vip_buy" marks 1-30; 42-71:
    // "vip_got_times" counters 1-30; 72: month card "got_day"; 73: its
    // "left_days". 0, 10 and 41 hold nothing.
    int list[kListSize] = {};
};

struct SSignInfo {
    int first = 0;
    int records = 0;  // bit mask of signed days
    int count = 0;
    std::map<int, int> got;
    int current = 0;
};

struct SLoginInfo {
    int count = 0;
    std::map<int, int> got;
};

class CGKSelfObject : public CGKObject {
public:
    CGKSelfObject() = default;
    ~CGKSelfObject() override;

    int GetType() override { return OBJECT_TYPE_SELF; }
    int GetID() override { return 0; }

    // Initialisation from the members of the login data; null does nothing.
    void InitInfo(cs::CSJsonDictionary* info);         // takes
    void InitStatus(cs::CSJsonDictionary* status);     // takes
    // Takes; then tells the player guide the tutorial step.
    void InitMark(cs::CSJsonDictionary* mark);
    // Takes; the new map replaces the previous one.
    void InitRoleTrain(cs::CSJsonDictionary* train);
    // Takes; seeds the C random generator with the time first (also for null).
    void InitTavern(cs::CSJsonDictionary* tavern);
    void InitBagStatus(cs::CSJsonDictionary* bag);     // takes
    void InitGoldmine(cs::CSJsonDictionary* mine);     // borrows
    void InitActivity(cs::CSJsonDictionary* activity); // borrows
    void updateActivityList(cs::CSJsonDictionary* activity);  // borrows
    void InitSign(cs::CSJsonDictionary* sign);         // takes
    void InitLogin(cs::CSJsonDictionary* login);       // takes

    // A counted status field; -1 for other values or without a status.
    int GetAttrData(E_SELF_ATTR attr);
    void SetAttrData(E_SELF_ATTR attr, int value);
    // Adds to a counted field; a negative total is logged and becomes 0.
    void Add(E_SELF_ATTR attr, int count = 1);
    void AddStarLeft(int count);

    int GetPlayerLevel();
    // Raises the level; a lower or equal level is taken only once the
    // max-level flag is set.
    void SetPlayerLevel(int level);
    void AddPlayerExp(int exp);
    void SetPlayerExp(int exp);
    // Experience within the current level.
    int GetPlayerExp();
    int GetPlayerLevelUpExp();
    int GetMaxLevel();
    int GetMaxLevelExp();
    int GetMaxLevelUpExp();
    void SetIsReachMaxLevelAndFullExp(int level, int exp);
    bool IsReachMaxLevelAndFullExp() { return m_bReachMaxLevel; }

    SPlayerBaseInfo* GetPlayerInfo() { return m_pInfo; }
    SPlayerStatus* GetPlayerStatus() { return m_pStatus; }
    // Null before InitMark: callers check.
    SPlayerMark* GetPlayerMark() { return m_pMark; }
    SSignInfo* GetSign() { return m_pSign; }
    SLoginInfo* GetLoginData() { return m_pLogin; }
    SActivityInfo* getActivity() { return m_pActivity; }
    SGoldmineInfo* GetGoldmineSomeData() { return m_pGoldmine; }
    RoleTrainMap* getRoleTrainMap() { return m_pRoleTrain; }
    STavernInfo* GetTavernInfo() { return m_pTavern; }
    SEquipBagInfo* GetEquipBagInfo() { return m_pBag; }

    std::string GetPlayerName();
    int GetPlayCreateTime();
    int GetGuideStepID();
    void SetGuideStepID(int step);
    int getOpenFunStep();
    int GetRongLianValue();
    void SetRongLianValue(int value);
    int GetEquipMaxSize();
    int GetEquipExpand();
    void SetEquipMaxSize(int size);
    void SetEquipExpand(int expand);

    int GetTavernCashCount();
    int GetTavernCashFree();
    int GetTavernCashRound();
    int GetTavernCommonCount();
    int GetTavernCommonFree();
    int GetTavernFirstFree();
    void SetTavernCashCount(int value);
    void SetTavernCashFree(int value);
    void SetTavernCashRound(int value);
    void SetTavernCommonCount(int value);
    void SetTavernCommonFree(int value);
    void SetTavernFirstFree(int value);

    void setCashOccTime(int value);
    void ClearGoldmineOccupyInfo();

    // JSON object text: slot -> {"time", "level"}; "" without a map.
    std::string getRoleTrainJson();
    // "level" or "time" of an existing slot; anything else does nothing.
    void setRoleTrainData(int slot, std::string what, int value);

    // Sum of the fight forces of the team heroes; keeps it and the
    // previous sum.
    int GetFightForce();
    int GetPrevFightForce() { return m_nPrevFightForce; }
    // ICON image of the team hero with the highest fight force (the first
    // in the sorted hero list on ties); "" when none is above 0.
    std::string GetBattleRoleIco();

private:
    int* attrField(E_SELF_ATTR attr);

    SPlayerBaseInfo* m_pInfo = nullptr;
    SPlayerStatus* m_pStatus = nullptr;
    SPlayerMark* m_pMark = nullptr;
    RoleTrainMap* m_pRoleTrain = nullptr;
    STavernInfo* m_pTavern = nullptr;
    SActivityInfo* m_pActivity = nullptr;
    SSignInfo* m_pSign = nullptr;
    SLoginInfo* m_pLogin = nullptr;
    SGoldmineInfo* m_pGoldmine = nullptr;
    int m_nCurFightForce = 0;
    int m_nPrevFightForce = 0;
    SEquipBagInfo* m_pBag = nullptr;
    bool m_bReachMaxLevel = false;
};
