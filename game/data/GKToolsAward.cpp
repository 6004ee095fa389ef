// GK_TOOLS operations that change the player state from server replies.
#include <cstdlib>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptEngine.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/object/GKEquipObject.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleCardObject.h"
#include "data/object/GKScriptNotify.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"

namespace {

// An id or count element: an integer when it is a signed integer, else a
// text read with atoi; false for anything else.
bool readLooseInt(const cs::CSJsonDictionary& award, int index, int& out) {
    // An integer element is read directly; for any other type, such as text, the string read
    // decides, and text like "abc" gives 0 through atoi.
    if (award.getItemType(index) == cs::kJsonInt) return award.getDataFromArrayByIndex(index, out);
    std::string text;
    if (!award.getDataFromArrayByIndex(index, text)) return false;
    out = std::atoi(text.c_str());
    return true;
}

// Expects ["user", name, amount] with an integer amount; otherwise nothing changes.
void applyUserAward(CGKSelfObject* self, const cs::CSJsonDictionary& award) {
    std::string currency;
    int amount = 0;
    if (!award.getDataFromArrayByIndex(1, currency) || !award.getDataFromArrayByIndex(2, amount)) return;
    static const struct {
        const char* name;
        E_SELF_ATTR attr;
    } kCurrencies[] = {
        {"gold", E_SELF_ATTR_GOLD}, {"honor", E_SELF_ATTR_HONOR}, {"cash", E_SELF_ATTR_CASH},
        {"food", E_SELF_ATTR_FOOD}, {"soul", E_SELF_ATTR_SOUL},   {"coin", E_SELF_ATTR_COIN},
        {"card_score", E_SELF_ATTR_CARD_SCORE}, {"smelt_value", E_SELF_ATTR_SMELT_VALUE},
    };
    // "star" goes to its own counter rather than the table below.
    if (currency == "star") {
        self->AddStarLeft(amount);
        return;
    }
    // A name in neither place is dropped, so ["user","gold",50] adds 50 gold while an unlisted
    // name adds nothing.
    for (const auto& c : kCurrencies) {
        if (currency == c.name) {
            self->Add(c.attr, amount);
            return;
        }
    }
}

void applyAward(CGKSelfObject* self, const cs::CSJsonDictionary& award) {
    std::string kind;
    // A missing or non-text kind leaves kind empty, so no branch matches and the award is ignored.
    award.getDataFromArrayByIndex(0, kind);
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    int id = 0;
    int count = 0;
    if (kind == "user") {
        applyUserAward(self, award);
    } else if (kind == "material") {
        // Both the id and the count may be integers or texts.
        if (readLooseInt(award, 1, id) && readLooseInt(award, 2, count)) PlayerCore::addMaterialDelta(id, count);
    } else if (kind == "gem") {
        if (!readLooseInt(award, 1, id) || !readLooseInt(award, 2, count)) return;
        auto* gem = static_cast<CGKGemObject*>(objects->GetOrCreateObject(id, OBJECT_TYPE_GEM));
        if (gem) gem->Add(count);
    } else if (kind == "card") {
        std::string heroId;
        // Unlike gems and materials, the hero id must be text and the count an integer.
        if (!award.getDataFromArrayByIndex(1, heroId) || !award.getDataFromArrayByIndex(2, count)) return;
        auto* card = static_cast<CGKRoleCardObject*>(
            objects->GetOrCreateObject(std::atoi(heroId.c_str()), OBJECT_TYPE_ROLE_CARD));
        if (card) card->Add(count);
    }
}

}  // namespace

void GK_TOOLS::ParseAwardData(cs::CSJsonDictionary* list) {
    if (!list) return;
    CGKSelfObject* self = PlayerCore::getSelfObject();
    if (!self) return;
    for (int i = 0; i < list->getItemCount(); ++i) {
        // Elements that are not arrays are skipped; each award is itself an array of kind, id and
        // count.
        if (list->getItemType(i) != cs::kJsonArray) continue;
        cs::CSJsonDictionary* raw = nullptr;
        list->getDataFromArrayByIndex(i, &raw);
        // Wrapping the sub-array in DictPtr releases it when this iteration ends.
        cs::DictPtr award(raw);
        if (award) applyAward(self, *award);
    }
}

void GK_TOOLS::ParseAwardJson(const char* json) {
    cs::CSJsonDictionary list;
    // Text that does not parse applies no awards.
    if (!list.initWithDescription(json)) return;
    ParseAwardData(&list);
}

void GK_TOOLS::ParseMonthCard(const char* json) {
    cs::CSJsonDictionary card;
    // A missing key gives 0 for that slot.
    card.initWithDescription(json);
    SActivityInfo* activity = PlayerCore::getActivityData();
    if (!activity) return;
    activity->list[72] = card.getItemIntValue("got_day", 0);
    activity->list[73] = card.getItemIntValue("left_days", 0);
}

int GK_TOOLS::getMaxRoleSeatCount() {
    SlevelCfg* row = CGameDataMgr::GetInst()->GetLevelData(PlayerCore::getPlayerLevel());
    // Because GetLevelData falls back to the highest level, 0 here means the level table is empty.
    return row ? row->roleSeats : 0;
}

void GK_TOOLS::createRoleByJson(const std::string& json) {
    cs::CSJsonDictionary hero;
    // Text that does not parse creates no role.
    if (!hero.initWithDescription(json.c_str())) return;
    CUserdata::GetInst()->ParseRoleDataEx(&hero);
}

void GK_TOOLS::ParseEquipsData(cs::CSJsonDictionary* list, bool checkHero) {
    if (!list) return;
    // The list is handed over to DictPtr, so callers pass a heap dictionary they will not use
    // again.
    cs::DictPtr owned(list);
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    for (const std::string& name : list->getAllMemberNames()) {
        if (list->getItemType(name.c_str()) != cs::kJsonObject) continue;
        // Member names are instance ids, so a name like "abc" or "0" becomes a value below 1 and
        // is skipped.
        const int id = std::atoi(name.c_str());
        if (id < 1) {
            cocos2d::CCLog("equipment list: member \"%s\" is not an instance id, skipped", name.c_str());
            continue;
        }
        // Each item is wrapped in DictPtr and released when this iteration ends.
        cs::DictPtr item(list->getSubDictionary(name.c_str()));
        auto* equip = static_cast<CGKEquipObject*>(objects->CreateGKObject(id, OBJECT_TYPE_EQUIP));
        if (equip && item) equip->InitWithEquip(item.get(), id);
    }
    // The list is released before the sort and script run, after every equip has been built from
    // it.
    owned.reset();
    // Sorted once, after every equip has been created, instead of once per item.
    objects->SortEquipObject();
    // The hero check runs only when checkHero is set, and always after the bag check.
    executeScriptChunk(checkHero ? "require ('ceremony/checkStatus') \t\t\tcheckBag() \t\t\tcheckHero()"
                                 : "require ('ceremony/checkStatus') \t\t\tcheckBag()");
}

void GK_TOOLS::ParseEquipsJson(const char* json, bool checkHero) {
    // Allocated on the heap because ParseEquipsData takes ownership of the list.
    auto* list = new cs::CSJsonDictionary();
    list->initWithDescription(json);
    ParseEquipsData(list, checkHero);
}
