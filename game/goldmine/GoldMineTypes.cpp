/*
 * Maps between pages and mine types and reads one pit's report from a server JSON object.
 */
#include "goldmine/GoldMineTypes.h"

#include "core/json/CSJsonDictionary.h"

EN_Goldmine_type getGoldMineTypeFromPageID(int page) {
    // Page 3 gives type 3; pages 7, 0 and 11 give type 5.
    return page >= 1 && page <= 4 ? static_cast<EN_Goldmine_type>(page) : EN_GOLDMINE_TYPE_5;
}

int getFirstPageIDFromType(EN_Goldmine_type type) {
    const int t = static_cast<int>(type);
    // Type 5 gives page 5, the first type-5 page; type 1 and out-of-range values give page 1.
    return t >= 2 && t <= 5 ? t : 1;
}

void ST_OccupyInfo::parseOccupyInfo(cs::CSJsonDictionary* info) {
    // A null object clears only owner and level, leaving name, picture, timer and output as they
    // were.
    if (!info) {
        owner = -1;
        owner_level = 0;
        return;
    }
    owner = info->getItemIntValue("owner", -1);
    owner_level = info->getItemIntValue("owner_level", 0);
    const char* text = info->getItemStringValue("name");
    name = text ? text : "";
    text = info->getItemStringValue("headpic");
    headpic = text ? text : "";
    timer = info->getItemIntValue("timer", 0);
    output = info->getItemIntValue("output", 0);
}
