/*
 * Keeps one map per page from pit position to parsed pit. The maps are filled from the "mines"
 * objects of server replies and read through getOccupyInfo. Page numbers are 1-based outside and
 * 0-based in m_pages, and both entry points reject a page outside 1..kGoldMinePageCount before
 * indexing.
 */
#include "goldmine/GoldmineData.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"

USING_NS_CC;

namespace {

bool validPage(int page) { return page >= 1 && page <= kGoldMinePageCount; }

// The member name's leading digits as a position (0 when there are none),
// held within the int range.
int positionOf(const std::string& name) {
    const long value = std::strtol(name.c_str(), nullptr, 10);
    // strtol returns a long, which is wider than int on some platforms, so a name like
    // "99999999999" is clamped to 2147483647 instead of wrapping.
    if (value > 2147483647L) return 2147483647;
    if (value < -2147483647L) return -2147483647;
    return static_cast<int>(value);
}

void storePit(std::map<int, ST_OccupyInfo>& pits, int pos, const cs::CSJsonDictionary& mines,
              const std::string& member) {
    // DictPtr owns the sub-dictionary only for the parse. A pit already stored at pos is
    // overwritten, and the page's other pits stay.
    cs::DictPtr pit(mines.getSubDictionary(member.c_str()));
    ST_OccupyInfo info;
    info.parseOccupyInfo(pit.get());
    pits[pos] = info;
}

}  // namespace

CGoldmineData* CGoldmineData::GetInst() {
    static CGoldmineData s_store;
    return &s_store;
}

ST_OccupyInfo* CGoldmineData::getOccupyInfo(int page, int pos) {
    if (!validPage(page)) return nullptr;
    std::map<int, ST_OccupyInfo>& pits = m_pages[page - 1];
    auto it = pits.find(pos);
    return it == pits.end() ? nullptr : &it->second;
}

bool CGoldmineData::parseGoldmine_mines(int page, cs::CSJsonDictionary* mines) {
    // Ownership is taken first so the dictionary is freed on every return below, including the
    // null and bad-page ones.
    cs::DictPtr owned(mines);
    if (!owned) {
        CCLog("No mines field !!!");
        return false;
    }
    if (!validPage(page)) {
        CCLog("gold mine: a reply named page %d, outside 1..%d; its pits are not kept", page, kGoldMinePageCount);
        return false;
    }
    std::map<int, ST_OccupyInfo>& pits = m_pages[page - 1];
    const int named = owned->getItemCount();
    if (named > kGoldMinePitCount) {
        // More members than a page has pits: only the pits a page shows are
        // looked up, so an oversized reply costs no more than a sane one.
        CCLog("gold mine: page %d names %d pits, a page has %d; only the pits named 1 to %d are kept", page, named,
              kGoldMinePitCount, kGoldMinePitCount);
        bool stored = false;
        // Only positions 1..kGoldMinePitCount are looked up by name, so the work is bounded by the
        // pit count and not by the reply's size.
        for (int pos = 1; pos <= kGoldMinePitCount; ++pos) {
            const std::string member = std::to_string(pos);
            if (!owned->isKeyValidate(member.c_str())) continue;
            storePit(pits, pos, *owned, member);
            stored = true;
        }
        return stored;
    }
    bool stored = false;
    for (const std::string& member : owned->getAllMemberNames()) {
        const int pos = positionOf(member);
        storePit(pits, pos, *owned, member);
        // Only positions in 1..kGoldMinePitCount make the answer true. For example, a lone member
        // "x" parses to position 0 and the call answers false.
        stored = stored || (pos >= 1 && pos <= kGoldMinePitCount);
    }
    return stored;
}

void CGoldmineData::clear() {
    for (std::map<int, ST_OccupyInfo>& pits : m_pages) pits.clear();
}
