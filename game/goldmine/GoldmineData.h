#pragma once
// The page store of the gold mine: pit position -> ST_OccupyInfo for each
// page 1 to 10. A reply replaces the pits it names and leaves the others
// as they were; pages are never emptied while the process runs.
//
// Process-wide, created on first use. Main thread only.

#include <map>

#include "goldmine/GoldMineTypes.h"

namespace cs {
class CSJsonDictionary;
}

class CGoldmineData {
public:
    static CGoldmineData* GetInst();
    ~CGoldmineData() { clear(); }

    // The stored pit, or null when the page is outside 1..10 or the
    // position was never reported. Valid until the next parse of its page.
    ST_OccupyInfo* getOccupyInfo(int page, int pos);

    // Takes the "mines" object of a reply for a page: each member
    // (position as text -> pit object) is parsed and stored, in member
    // order. The dictionary is owned by the store from here and deleted
    // on every path. A null "mines" logs "No mines field !!!" and changes
    // nothing; a page outside 1..10 stores nothing. An object with more
    // members than a page has pits keeps only the members named "1" to
    // "13" (one log line). Answers whether some pit of the page was
    // stored (so the caller stamps the page's data time only then).
    bool parseGoldmine_mines(int page, cs::CSJsonDictionary* mines);

    // Empties every page (the store's end, and tests between cases; the
    // store lives for the process).
    void clear();

private:
    std::map<int, ST_OccupyInfo> m_pages[kGoldMinePageCount];
};
