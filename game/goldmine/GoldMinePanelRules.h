#pragma once
// The rules the gold-mine panels share: the level band of the player's
// mine, a holding's hourly output, its cap and what it has gathered, the
// countdown of a holding, and whether one more capture or robbery may use
// a free try, a bought one (at a cash price) or none.
//
// Times are server-clock seconds (GK_TOOLS::GetCurrentTime). Tables:
// mine.dat (base output, robbery rate, truce), level.dat (gold factor),
// buy.dat (price of the n-th bought try), and the settings "MineOccupyTime"
// (hours a holding lasts) and "MineMaxOutput" (the cap in hours of output).
// Main thread only.

#include "ccTypes.h"
#include "core/services/MessageBox.h"
#include "goldmine/GoldMineTypes.h"

namespace cocos2d {
namespace extension {
class CCDTimeUtil;
class UIWidget;
class UILabel;
}  // namespace extension
}  // namespace cocos2d

// b of the band "b to b + 9": the level rounded down to its ten (toward
// zero, as integer division does).
int goldmineLevelBand(int level);

// The gold a holding yields per hour: base output of the type times the
// gold factor of the holder's level, cut to an integer; 0 when either row
// is missing.
int goldmineHourlyOutput(EN_Goldmine_type type, int level);

// Output figures of one holding: hourly output, gold per second and cap.
struct GoldMineRate {
    int hourly = 0;
    float perSecond = 0.f;
    int cap = 0;
};
GoldMineRate goldmineRate(EN_Goldmine_type type, int level);

// Gold of a holding that began at start and was reported as output: the
// output plus what the rate produced since, before the cap.
int goldmineGatheredUncapped(const GoldMineRate& rate, int start, int output);
// The same, never above the cap.
int goldmineGathered(const GoldMineRate& rate, int start, int output);

// Seconds left of a holding that began at start (negative once over).
int goldmineHoldingLeft(int start);

// What robbing a held pit would bring now, by the game server's rule
// (goldmine/GoldMineYield.h): the robbable half of what the holding
// gathered (its reported output plus what its time produced, within the
// cap), what the robbery costs (GoldMan2::calcDespoilByType of it) and
// the gain of a won robbery, robbable less cost.
struct GoldMineRobbery {
    int robbable = 0;
    int cost = 0;
    int gain = 0;
};
GoldMineRobbery goldmineRobbery(EN_Goldmine_type type, const GoldMineRate& rate, int start, int output);

// Truce seconds of a type (mine.dat); 0 without a row.
int goldmineTruceSeconds(EN_Goldmine_type type);

// One more capture or robbery, judged from the player's tries (the caller
// checks first that no pit is held).
struct OccupationTry {
    enum Kind {
        kRunOut,   // no free try, and no bought one that can be had
        kFree,     // a free try is left: send at once
        kBuy,      // only bought tries: confirm the price first
        kNoCash,   // only bought tries, and the cash does not cover the price
    };
    Kind kind = kRunOut;
    int price = 0;
};
OccupationTry goldmineOccupationTry();

// Opens the box that fits a try other than a free one: "no tries left",
// the confirmation (mode 2; its OK calls target->onOk(arg)) with the price
// in confirmKey's text, or noCashKey's text. Answers true only for a free
// try, when the caller sends at once.
bool offerOccupationTry(const char* confirmKey, const char* noCashKey, cocos2d::CCObject* target,
                        MessageBox::SEL_MessageBoxOk onOk, void* arg);

// The text of a key, shown in a message box of mode 0.
void goldmineNotice(const char* key);
// Hides or shows a widget that may be missing.
void goldmineShow(cocos2d::extension::UIWidget* widget, bool visible);
// A number in a label, in a colour, with the opacity run 255, 0 and back
// the panels give their numbers. Nothing for a missing label.
void goldmineShowNumber(cocos2d::extension::UILabel* label, int value, const cocos2d::ccColor3B& colour);

// The countdown of a holding on host: the existing one stopped, set to
// seconds and shown again, or a new one in GK_RED of the font size whose
// end calls target->onEnd (nothing when onEnd is null). Null without a
// host.
cocos2d::extension::CCDTimeUtil* goldmineCountdown(cocos2d::extension::CCDTimeUtil* existing,
                                                   cocos2d::extension::UIWidget* host, int seconds, int fontSize,
                                                   cocos2d::CCObject* target, cocos2d::SEL_CallFunc onEnd);
