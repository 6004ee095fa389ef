// PlayerCore: heroes, hero cards and the two team lists.
#include <memory>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "data/GameDataMgr.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleCardObject.h"
#include "data/object/GKRoleObject.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"

namespace PlayerCore {

namespace {

// Expects the manager to hand back a map for every type asked. The counters and JSON builders
// below iterate that live map.
std::map<int, CGKObject*>& objectsOf(E_OBJECT_TYPE type) {
    return *CGKObjectManager::GetInst()->GetGKObjectMap(type);
}

// Builds an object keyed by hero id with the same id as value, so hero 7 gives "7": 7. When
// teamOnly is set, unassigned heroes are skipped.
std::string idsJson(bool teamOnly) {
    cs::CSJsonDictionary d;
    for (const auto& entry : objectsOf(OBJECT_TYPE_ROLE)) {
        auto* role = static_cast<CGKRoleObject*>(entry.second);
        if (teamOnly && !role->IsAssigned()) continue;
        d.insertItem(std::to_string(entry.first).c_str(), entry.first);
    }
    return d.getDescription();
}

// Answers null when the text does not parse or parses to a non-object such as an array. The
// setters then return before clearing anything.
cs::DictPtr parse(const std::string& json, const char* what) {
    cs::DictPtr d(new cs::CSJsonDictionary());
    if (!d->initWithDescription(json.c_str()) || !d->isObject()) {
        cocos2d::CCLog("%s: not a JSON object, the team is left as it was", what);
        return nullptr;
    }
    return d;
}

}  // namespace

int getRoleCount() { return static_cast<int>(objectsOf(OBJECT_TYPE_ROLE).size()); }

int getFightersCount() {
    int count = 0;
    for (const auto& entry : objectsOf(OBJECT_TYPE_ROLE)) {
        if (static_cast<CGKRoleObject*>(entry.second)->IsAssigned()) ++count;
    }
    return count;
}

int getMaxFightersCount() {
    SlevelCfg* row = CGameDataMgr::GetInst()->GetLevelData(getPlayerLevel());
    return row ? row->maxFighters : 0;
}

bool isAssignRole(int id) { return CUserdata::GetInst()->isInTeam(id); }

bool isRoleHelper(int id) { return CUserdata::GetInst()->isHelper(id); }

std::string getAllRolesId() { return idsJson(false); }

std::string getAllAssignedRolesId() { return idsJson(true); }

// Keys count up only over cards that pass, so they run "1", "2", "3" with no gaps even when cards
// are skipped. A card with count 0, or whose hero is in the team or a helper, is left out.
std::string getAllCanHelpRolesId() {
    CUserdata* user = CUserdata::GetInst();
    cs::CSJsonDictionary d;
    int counter = 0;
    for (const auto& entry : objectsOf(OBJECT_TYPE_ROLE_CARD)) {
        auto* card = static_cast<CGKRoleCardObject*>(entry.second);
        const int heroId = card->GetID();
        if (card->GetCount() < 1 || user->isInTeam(heroId) || user->isHelper(heroId)) continue;
        d.insertItem(std::to_string(++counter).c_str(), heroId);
    }
    // Answers an empty string, not "{}", when no card passed.
    return counter ? d.getDescription() : std::string();
}

int getRoleCardCount() {
    int count = 0;
    for (const auto& entry : objectsOf(OBJECT_TYPE_ROLE_CARD)) {
        if (static_cast<CGKRoleCardObject*>(entry.second)->GetCount() > 0) ++count;
    }
    return count;
}

// Counts matching map entries that hold at least one card, not the number of card copies.
int getRoleCardCountById(int id) {
    int count = 0;
    for (const auto& entry : objectsOf(OBJECT_TYPE_ROLE_CARD)) {
        auto* card = static_cast<CGKRoleCardObject*>(entry.second);
        if (card->GetCount() > 0 && card->GetID() == id) ++count;
    }
    return count;
}

std::string getPlayerTeamJson() {
    cs::CSJsonDictionary d;
    const std::vector<unsigned int>& team = CUserdata::GetInst()->GetTeamList();
    // Keys are positions from "0" and values are written as doubles.
    for (size_t i = 0; i < team.size(); ++i) d.insertItem(std::to_string(i).c_str(), static_cast<double>(team[i]));
    return d.getDescription();
}

std::string getHelperTeamJson() {
    cs::CSJsonDictionary d;
    for (const auto& entry : CUserdata::GetInst()->GetBackTeamMap())
        d.insertItem(std::to_string(entry.first).c_str(), entry.second);
    return d.getDescription();
}

// The team is cleared only after the text parses, then refilled in member-name order. The guide
// script is loaded and teammemberChangedAPI called only after the list is final, so the script
// sees the new team.
void setPlayerTeamByJsonStr(std::string json) {
    cs::DictPtr d = parse(json, "player team");
    if (!d) return;
    std::vector<unsigned int>& team = CUserdata::GetInst()->GetTeamList();
    team.clear();
    for (const std::string& name : d->getAllMemberNames())
        team.push_back(static_cast<unsigned int>(d->getItemInt64Value(name.c_str(), 0)));
    executeScriptChunk("require ('ceremony/data/player_guide_data')");
    executeVoidFunc("teammemberChangedAPI", "");
}

void setHelperTeamByJsonStr(std::string json) {
    cs::DictPtr d = parse(json, "helper team");
    if (!d) return;
    std::map<int, int>& helpers = CUserdata::GetInst()->GetBackTeamMap();
    helpers.clear();
    // Keys are read back with atoi, so a non-numeric key becomes 0. When two keys map to the same
    // number, emplace keeps the first value.
    for (const std::string& name : d->getAllMemberNames())
        helpers.emplace(std::atoi(name.c_str()), d->getItemIntValue(name.c_str(), 0));
}

}  // namespace PlayerCore
