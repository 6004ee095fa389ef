#pragma once
// The gold mine's shared types: the five mine types, the page <-> type
// mapping and one pit of a page.
//
// Pages 1 to 4 are the mines of types 1 to 4; pages 5 to 10 are all of
// type 5. Pits are numbered 1 to 13 on every page.

#include <string>

namespace cs {
class CSJsonDictionary;
}

enum EN_Goldmine_type {
    EN_GOLDMINE_TYPE_1 = 1,
    EN_GOLDMINE_TYPE_2 = 2,
    EN_GOLDMINE_TYPE_3 = 3,
    EN_GOLDMINE_TYPE_4 = 4,
    EN_GOLDMINE_TYPE_5 = 5,
};

// Pages of the gold mine and pits on a page.
const int kGoldMinePageCount = 10;
const int kGoldMinePitCount = 13;

// The page for pages 1 to 4, type 5 for any other page (0 and 11 included).
EN_Goldmine_type getGoldMineTypeFromPageID(int page);
// The type for types 2 to 5, page 1 for any other value (1, 0, 7 ...).
int getFirstPageIDFromType(EN_Goldmine_type type);

// One pit of a page, as the server last reported it.
struct ST_OccupyInfo {
    int owner = -1;        // holder's uid; -1 when nobody holds the pit
    int owner_level = 0;   // holder's level
    int timer = 0;         // server time at which the holding began
    int output = 0;        // gold the server reports for the pit
    std::string name;      // holder's name (shown as plain text)
    std::string headpic;   // holder's head picture (a hero-card id as text)

    // Reads "owner" (-1), "owner_level" (0), "name" (""; also for a value
    // that is not a text), "headpic" (""), "timer" (0) and "output" (0).
    // A null object gives owner -1 and level 0 and leaves the rest. The
    // object is borrowed.
    void parseOccupyInfo(cs::CSJsonDictionary* info);
};
