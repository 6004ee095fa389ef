#pragma once
// A stack of one gem. Bound to its gem.dat row by InitWithIdCount; every
// count change is told to the bag, row or not. A gem id encodes kind and
// level: kind = id / 100 - 1, level = id % 100. Main thread only.
#include <string>

#include "ccTypes.h"
#include "data/object/GKStackObject.h"

struct SgemCfg;

class CGKGemObject : public CGKStackObject {
public:
    CGKGemObject() : CGKStackObject("Gem") {}
    ~CGKGemObject() override = default;

    int GetType() override { return OBJECT_TYPE_GEM; }
    // The bound row's id, -1 without a row.
    int GetID() override;

    // Binds the row of id (ids below 1 are ignored) and sets the count;
    // announces the stack to the bag when the row exists and the count is
    // above 0.
    void InitWithIdCount(int id, int count);
    using CGKStackObject::SetCount;

    std::string GetGemName();
    cocos2d::ccColor3B GetNameColor();
    std::string GetResource();
    std::string GetDesc();
    int GetSellPrice();
    // Display text of the attribute word's E_STR_ATTR_..._NAME key.
    std::string GetAttrName();
    // "+%d" of the attribute bonus.
    std::string GetAttrValue();
    int GetAttrValueInt();
    int GetQualityLevel();
    int GetGemType() { return GetID() / 100 - 1; }
    int GetGemLevel() { return GetID() % 100; }
    // Whether the gem level has reached the cap of the server's age (the
    // gemopen.dat rows reached by the calendar days since the server
    // opened, the opening day being day 1).
    bool IsMax();
    SgemCfg* GetTableDefine() { return m_pRow; }

private:
    SgemCfg* m_pRow = nullptr;
};

// The gem level cap for a number of open days: maxGemLevel of the last
// gemopen.dat row (ascending id) whose openDay is at most days; 0 when none.
int GemLevelCapForOpenDays(int days);
// Calendar days from the date digits from (YYYYMMDD) to to, plus 1.
int OpenDaysBetween(int fromDigits, int toDigits);
