#pragma once
// The facade through which panels and scripts read and change the player's
// state: currencies, level, records, objects, heroes and team, units, login
// values, the date digits and the day check. Each function answers the
// fixed value given here when the self object, the record or the object is
// missing. Main thread only.
#include <string>

class CGKSelfObject;
class CGKRoleObject;
class CGKRoleCardObject;
class CGKEquipObject;
class CGKGemObject;
class CGKMaterialObject;
struct SSignInfo;
struct SLoginInfo;
struct SGoldmineInfo;
struct SActivityInfo;

// The date digits of the server clock and of the opening time as text.
std::string getCurrentDateString();
std::string getServerDateString();

namespace PlayerCore {

// The self object, null when there is none.
CGKSelfObject* getSelfObject();
// The hero, hero-card or equipment object of an id, null when missing.
CGKRoleObject* getRoleObjectByID(int id);
CGKRoleCardObject* getRoleCardObjectByID(int id);
CGKEquipObject* getEquipObjectByID(int id);
// The gem or material stack of an id, created unbound when missing.
CGKGemObject* getGemObjectByID(int id);
CGKMaterialObject* getMaterialObjectByID(int id);

// Date digits (YYYYMMDD, device local time) of the server clock and of the
// server's opening time.
int getCurrentDateDigital();
int getServerDateDigital();
// The same as text; the free functions below, so that a caller reaching
// both names (a using-directive) still finds a single function.
using ::getCurrentDateString;
using ::getServerDateString;


// --- currencies and status (0, or nothing, without a self object) ---
int getCashValue();
int getGoldValue();
int getHonorValue();
int getFoodValue();
int getSoulValue();
// A negative total is logged and becomes 0.
void addCashDelta(int delta);
void addGoldDelta(int delta);
void addHonorDelta(int delta);
void addFoodDelta(int delta);
void addSoulDelta(int delta);
void setCash(int value);
int getRongLianValue();
void setRongLianValue(int value);
int getPlayerLevel();
// Reports "levelUp" to the account channel when the level rose from above 0.
void setPlayerLevel(int level);
// Experience within the level.
int getPlayerExp();
// Cumulative experience; addPlayerExp answers the new total (0 without self).
void setPlayerExp(int exp);
int addPlayerExp(int exp);
int getPlayerVIP();
void setPlayerVIP(int vip);
std::string getPlayerName();
void setPlayerName(const char* name);
int getPlayerFightForce();
void JudegeIsReachMaxLevel(int level, int exp);
bool IsReachMaxLevel();
// -1 without a self object.
int getPlayerMaxLevel();
int getPlayerMaxLevelExp();
int getEquipMaxSize();
int getEquipExpand();
void setEquipMaxSize(int size);
void setEquipExpand(int expand);

// --- records ---
// Null without self or record.
SSignInfo* getSignData();
SLoginInfo* getLoginData();
// The self object's record (null while it has none); without a self
// object a fallback record (occupied 0, ids, leave values and time -1).
SGoldmineInfo* getGoldMineInfo();
int getGoldMineOccupiedTimes();
int getGoldMineCashOccTime();
int getGoldMineOccFreeTime();
int getGoldMineCashOccMaxBuyTime();
// The self object's record; a fallback of zeros without a self object.
SActivityInfo* getActivityData();
int getCashAccumulated();
// Pay counter n (1-9), else 0.
int getPayTimesForID(int n);
// VIP purchase mark of level n (1-30), else 0 / nothing.
int getVipBoughtForLevel(int n);
void markVipBoughtForLevel(int n);
// VIP purchase count of level n (1-30), else 0.
int getVipBuyTimes(int n);
int getActiveMonthPlayerLeftDays();
// The month card's last claimed day is today's server date.
bool isActiveMonthPlayerDayAwardClaimed();
int getFirstPay();
void setFirstPay(int value);

// --- materials (the stack is fetched or created) ---
int getMaterialCount(int id);
std::string getMaterialDesc(int id);
std::string getMaterialNameByID(int id);
std::string getMaterialIcoByID(int id);
// Only for ids that material.dat has.
void addMaterialDelta(int id, int delta);

// --- heroes and team ---
int getRoleCount();
int getFightersCount();
int getMaxFightersCount();
bool isAssignRole(int id);
bool isRoleHelper(int id);
// JSON object texts: id -> id for every hero / every team hero.
std::string getAllRolesId();
std::string getAllAssignedRolesId();
// "1", "2", ... -> hero id of every card with a count whose hero is neither
// in the team nor a helper; "" when none.
std::string getAllCanHelpRolesId();
int getRoleCardCount();
int getRoleCardCountById(int id);
// Position -> hero id of the team list.
std::string getPlayerTeamJson();
// Key -> hero id of the back-team map.
std::string getHelperTeamJson();
// Replaces the team list from a JSON object (member order) and tells the
// player guide; a text that is not JSON leaves the team as it was.
void setPlayerTeamByJsonStr(std::string json);
// Replaces the back-team map; a text that is not JSON changes nothing.
void setHelperTeamByJsonStr(std::string json);

// --- units: heroes up to id 1000 (role.dat), monsters above (monsters.dat) ---
int getSoldierTypeByID(int id);
int getSoldierGodByID(int id);
// Null when the row is missing.
const char* getSoldierGodUrlByID(int id);
std::string getSoldierTypeIcon(int type);

// --- login values and the server list ---
int getPlayerUID();
std::string getPlayerOpenID();
std::string getAuthKey();
int getPlayerServerID();
std::string getFeedbackUrl();
// The server-list entry of the "serverID" setting; "" / 0 when the setting
// is below 1 or no entry matches.
std::string getServerName();
std::string getServerUrl();
int getServerStatus();

// --- the day check ---
// Stores today's server date under "UniqueLoginDateDigitals". Taken while
// the server clock holds a real time (1 or more), it also arms the check.
void markLoginDateDigital();
// The stored date differs from today's server date.
bool isLoginOutOfDate();
// Whether a login day has been marked from a real server time in this
// process. Until then a changed date means nothing (the start-up mark is
// taken while the clock is still 0).
bool hasServerLoginDay();
// Forgets that mark (tests; a new process starts without one).
void forgetServerLoginDay();

// --- sign-in ---
bool IsSignInOKToday();

}  // namespace PlayerCore
