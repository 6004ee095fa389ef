/*
 * Keeps the process-wide award list and rebuilds it from a JSON array: each element is turned into
 * award text, and that text is parsed into one entry.
 */
#include "battle/BattleData.h"

#include "core/json/CSJsonDictionary.h"
#include "data/GKTools.h"

CBattleData* CBattleData::getInst() {
    // Created on the first call and never deleted, so the pointer stays valid for the process.
    static CBattleData* instance = new CBattleData();
    return instance;
}

void CBattleData::updateAwardView(const char* awardsJson) {
    // Cleared first, so text that does not parse leaves the list empty rather than stale.
    m_awards.clear();
    cs::CSJsonDictionary list;
    if (!list.initWithDescription(awardsJson) || !list.isArray()) return;
    for (int i = 0; i < list.getItemCount(); ++i) {
        // Awards are written as arrays [kind, sub, count]; an object is
        // taken as well.
        const int type = list.getItemType(i);
        if (type != cs::kJsonArray && type != cs::kJsonObject) continue;
        cs::CSJsonDictionary* element = nullptr;
        if (!list.getDataFromArrayByIndex(i, &element)) continue;
        std::string text;
        GK_TOOLS::makeAwardString(element, text);
        delete element;
        ST_Award award;
        getAward(text, award);
        m_awards.push_back(award);
    }
}
