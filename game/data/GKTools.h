#pragma once
// Static data helpers of the game: quality words and colours, table text
// cells, the server clock and the local day boundary, award lists and award
// texts from server replies, equipment lists and single hero records from
// server replies, the month-card state, gem levels, a random number, "time
// ago" texts, UTF-8 name lengths, hero seats and a full-screen fit for
// panels. No state of its own. Main thread only.
#include <ctime>
#include <string>

#include "ccTypes.h"
#include "data/cfg/Quality.h"
#include "data/cfg/QualityColor.h"

namespace cs {
class CSJsonDictionary;
}
class IBasePanel;

class GK_TOOLS {
public:
    // QualityOfWord (data/cfg/Quality.h).
    static int TransferQuality(const std::string& word);
    // Display text of a table text cell: the cell itself. Makes sure the
    // table registry exists; during its own loading that is the registry
    // under construction, so no second load starts.
    static std::string GetTextForCfg(const std::string& cell);
    // Colour of a quality code; black for any other value. The int form
    // serves table rows that hold the code as a plain number.
    static cocos2d::ccColor3B GetColorRGB(E_ROLE_QUALITY quality);
    static cocos2d::ccColor3B GetColorRGB(int quality);
    // QualityColor (data/cfg/QualityColor.h).
    static cocos2d::ccColor3B GetColorRGB(int quality, cocos2d::ccColor3B otherwise);

    // The server clock's whole seconds.
    static int GetCurrentTime();
    // Local midnight (device time zone) of the device clock's current day
    // (core/util/DeviceTime.h), and of the day holding now.
    static time_t BeginningOfDay();
    static time_t BeginningOfDay(time_t now);

    // The award text "<kind>.<sub>:<count>" of one award [kind, sub, count]
    // ("equip.<type>.<level>:1" for an equipment award). 0 for a null award
    // (out untouched), else 1.
    static int makeAwardString(cs::CSJsonDictionary* award, std::string& out);
    // Applies every award of a list (borrowed) to the player's state:
    // currencies, stars, materials, gems and hero cards. Awards with an
    // unreadable part are skipped one by one; equipment comes through
    // ParseEquipsJson. Nothing without a list or a self object.
    static void ParseAwardData(cs::CSJsonDictionary* list);
    // ParseAwardData of a JSON text; text that is not JSON changes nothing.
    static void ParseAwardJson(const char* json);
    // "got_day" and "left_days" (0 when absent) into the month-card entries
    // of the player's activity record.
    static void ParseMonthCard(const char* json);
    // 0 for ids below 1, else id % 100.
    static int getGemLevel(int gemId);
    // A value from low to high inclusive; bounds given the wrong way round
    // are swapped.
    static int Rand(int low, int high);
    // "E_STR_TIME_DAYDS_AGO", "E_STR_TIME_HOURS_AGO" or "E_STR_TIME_MINS_AGO"
    // formatted with the whole days, hours or minutes since t (server
    // clock), or "E_STR_TIME_JUST_NOW" under a minute or in the future. A
    // text whose conversions do not fit one integer is shown as it is.
    static std::string IntToTimeAgo(long t);
    // Fits a panel to the window: the background image view bgName at the
    // window centre, z-order 0, nine-patch sized to the window; the
    // foreground widget fgName at z-order 1. Null arguments do nothing; a
    // missing widget is left alone.
    static void AdaptWindowForFullScreen(IBasePanel* panel, const char* bgName, const char* fgName);
    // Characters of a UTF-8 text, judged from lead bytes only.
    static int getNameLen(const char* text);
    // roleSeats of the player level's level.dat row; 0 without a row.
    static int getMaxRoleSeatCount();
    // Creates or refreshes one hero from its record (JSON text).
    static void createRoleByJson(const std::string& json);
    // Creates the equipment objects of a list (instance id -> record; the
    // list is deleted here), re-sorts the equipment and has the scripts
    // refresh the bag alerts (and the hero alerts when checkHero).
    static void ParseEquipsData(cs::CSJsonDictionary* list, bool checkHero);
    static void ParseEquipsJson(const char* json, bool checkHero);
};
