#pragma once
// Player data functions beside PlayerCore (award texts, monster tips,
// version comparison, name filtering, a few table values) and the UI entry
// points through which scripts and the login flow open the main city, the
// login screens and the floating prompt. No state. Main thread only.
#include <string>

#include "ccTypes.h"

struct SmonsterCfg;

// What an award text shows.
struct ST_Award {
    int count = 0;
    std::string name;
    std::string icon;
    cocos2d::ccColor3B colour = {255, 255, 255};
    std::string kind;  // "gem", "material", "card", "equip", "user", "business" or other
    std::string sub;   // an id, or a currency name for "user"
};

// Fills award from "<kind>.<sub>:<count>". The count, name, icon and
// colour are set only for kinds and objects the player has a display for.
void getAward(const std::string& text, ST_Award* award);
void getAward(const std::string& text, ST_Award& award);

// The monsters.dat row, null when missing.
SmonsterCfg* getMonsterCfgByID(int id);
// Name of the monster's skill (skill.dat by soldier type and skill level).
std::string getMonsterSkillName(int id);
// Title of the monster's soldier (soldier.dat by soldier type and level).
std::string getMosterSoldierTitle(int id);
// "uires/ui_3rd/icon/" + the monster's image; kind 0 asks the "_icon"
// variant of a "_big" image. "" when the monster is missing.
std::string getMonsterRes(int id, int kind);
// Masks the listed words of text with mask.
void CheckAndModifyStr(std::string& text, char mask);
// roleSeats of the player level's level.dat row; 0 without a row.
int getMaxRoleSeatCount();
// Always "".
std::string getUniqueDeviceID();
// The resource server address of a platform row.
std::string getResourceServerUri(int platformId);

// Reads up to three dot-separated numbers of version (at most 127
// characters) into a, b, c; numbers not present leave theirs as they were.
void _parseNo(const char* version, int* a, int* b, int* c);
// Whether version is newer than the program's base version "1.0.00",
// judged by the first two numbers.
bool isGreaterThanMe(const std::string& version);
// The scripts' _getFilteredName(text); "invalid" when the function is
// missing or fails.
std::string getFilteredName(const char* text);

// --- UI entry points ---
void OpenMainCity();
void UpdateMainCity();
void UpdateMainCityPlayerInfo();
void UpdateMainCityFunctionOpened();
// The login panel, then the account-name panel.
void OpenLogin();
// Closes every panel, opens the login screens and turns touch dispatch on.
void OpenFirst();
// Queues the text on the floating prompt and shows the queue in white.
void popGamePrompt(const char* text);
// Does nothing.
void showBusinessPanel();
