/*
 * Owns every player-state object. Kinds 0 to 7 each have a map keyed by id, while equipment sits
 * in its own vector so it can be sorted by fight force, and m_mapEquip is rebuilt from that vector
 * whenever a caller wants it as a map. Objects reach back into the manager through the HeldObjects
 * adapter that GetInst installs the first time it runs. Creation refuses ids that are already
 * held. Deletion takes an object out of its container before destroying it, and a destroyed hero
 * is also dropped from the cached sorted hero list. ClearAllObject moves objects into m_vecRetired
 * instead of deleting them.
 */
#include "data/object/GKObjectManager.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptEngine.h"
#include "data/GameDataMgr.h"
#include "data/object/GKEquipObject.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKRoleCardObject.h"
#include "data/object/GKRoleObject.h"
#include "data/object/GKScriptNotify.h"
#include "data/object/GKSelfObject.h"
#include "data/object/HeldObjects.h"

namespace {

// Kinds 0-7 have a map; the comparison is unsigned so -1 counts as outside.
bool hasMap(E_OBJECT_TYPE type) { return static_cast<unsigned int>(type) < 8u; }

// The manager as the objects it holds see it.
class ManagerForObjects : public HeldObjects {
public:
    explicit ManagerForObjects(CGKObjectManager& manager) : m_manager(manager) {}
    // Each call is a linear search of the equipment vector by instance id.
    CGKEquipObject* equipment(int id) override {
        return static_cast<CGKEquipObject*>(m_manager.GetGKObject(id, OBJECT_TYPE_EQUIP));
    }
    std::vector<int> heroIds() override { return m_manager.GetRoleIds(); }
    CGKRoleObject* hero(int id) override {
        return static_cast<CGKRoleObject*>(m_manager.GetGKObject(id, OBJECT_TYPE_ROLE));
    }
    // Refills the manager's cached hero list, which runs a fight-force script for each hero, and
    // returns a copy of it.
    std::vector<CGKRoleObject*> heroesTeamFirst() override { return *m_manager.GetNewRoleObjectMapwithSort(); }
    bool holds(const CGKRoleObject* hero) override { return m_manager.IsHeld(hero, OBJECT_TYPE_ROLE); }

private:
    CGKObjectManager& m_manager;
};

}  // namespace

CGKObjectManager* CGKObjectManager::GetInst() {
    // The lambda runs once. The adapter is a function-local static, so it lives as long as the
    // program, and it is installed before the manager is handed out, so objects created afterwards
    // can already reach it.
    static CGKObjectManager* s_inst = [] {
        CGKObjectManager* manager = new CGKObjectManager();
        static ManagerForObjects s_forObjects(*manager);
        SetHeldObjects(&s_forObjects);
        return manager;
    }();
    return s_inst;
}

CGKObject* CGKObjectManager::CreateGKObject(int id, E_OBJECT_TYPE type) {
    if (type == OBJECT_TYPE_EQUIP) {
        // One item per instance id: the held item is handed back so the
        // caller's InitWithEquip refreshes it instead of doubling it.
        if (CGKObject* held = GetGKObject(id, type)) {
            cocos2d::CCLog("CreateGKObject: equipment %d is already held; reusing it", id);
            return held;
        }
        CGKEquipObject* item = new CGKEquipObject(id);
        m_vecEquip.push_back(item);
        return item;
    }
    // The self object is always filed under 0, where every reader looks.
    const int key = type == OBJECT_TYPE_SELF ? 0 : id;
    // m_mapObjects is indexed by the kind code; kinds outside 0 to 7 get no map and produce
    // nullptr.
    std::map<int, CGKObject*>* map = hasMap(type) ? &m_mapObjects[type] : nullptr;
    if (!map) return nullptr;
    // Only one self object may exist; later requests return nullptr and leave the first one in
    // place.
    if (type == OBJECT_TYPE_SELF && !map->empty()) return nullptr;
    CGKObject* object = nullptr;
    switch (type) {
    case OBJECT_TYPE_SELF: object = new CGKSelfObject(); break;
    case OBJECT_TYPE_ROLE: object = new CGKRoleObject(); break;
    case OBJECT_TYPE_ROLE_CARD: object = new CGKRoleCardObject(); break;
    case OBJECT_TYPE_MATERIAL: object = new CGKMaterialObject(); break;
    case OBJECT_TYPE_GEM: object = new CGKGemObject(); break;
    // Kinds 6 and 7 have maps but nothing is constructed for them, so creating them gives nullptr.
    default: return nullptr;
    }
    // A held id keeps its object; the new one is destroyed (a new hero's
    // destruction is announced like any other, under its id 0).
    if (!map->insert(std::make_pair(key, object)).second) {
        destroy(object);
        return nullptr;
    }
    return object;
}

void CGKObjectManager::destroy(CGKObject* object) {
    // Drops a hero from m_pRoleList first, so the cached list never points at a deleted hero.
    if (object->GetType() == OBJECT_TYPE_ROLE) forgetRole(static_cast<CGKRoleObject*>(object));
    // Outright, whatever its reference count: the manager is the owner.
    delete object;
}

void CGKObjectManager::forgetRole(CGKRoleObject* role) {
    if (!m_pRoleList) return;
    // Erase-remove takes out every copy of the pointer, not only the first.
    m_pRoleList->erase(std::remove(m_pRoleList->begin(), m_pRoleList->end(), role), m_pRoleList->end());
}

void CGKObjectManager::DeleteGKObject(int id, E_OBJECT_TYPE type) {
    if (!hasMap(type)) return;
    if (type == OBJECT_TYPE_EQUIP) {
        // Only the first item with a matching instance id is removed.
        for (auto it = m_vecEquip.begin(); it != m_vecEquip.end(); ++it) {
            if ((*it)->GetID() != id) continue;
            CGKEquipObject* item = *it;
            m_vecEquip.erase(it);
            destroy(item);
            return;
        }
        return;
    }
    std::map<int, CGKObject*>& map = m_mapObjects[type];
    auto it = map.find(id);
    if (it == map.end()) return;
    CGKObject* object = it->second;
    // Removed first, so the notifications of its destruction find it gone.
    map.erase(it);
    destroy(object);
}

void CGKObjectManager::DeleteGKObject(CGKObject* object, E_OBJECT_TYPE type) {
    // The object has to be held under the kind that is passed in; a pointer held under another
    // kind is left alone.
    if (!object || !hasMap(type)) return;
    if (type == OBJECT_TYPE_EQUIP) {
        auto it = std::find(m_vecEquip.begin(), m_vecEquip.end(), object);
        if (it == m_vecEquip.end()) return;
        m_vecEquip.erase(it);
        destroy(object);
        return;
    }
    std::map<int, CGKObject*>& map = m_mapObjects[type];
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->second != object) continue;
        map.erase(it);
        destroy(object);
        return;
    }
}

CGKObject* CGKObjectManager::GetGKObject(int id, E_OBJECT_TYPE type) {
    if (!hasMap(type)) return nullptr;
    if (type == OBJECT_TYPE_EQUIP) {
        for (CGKEquipObject* item : m_vecEquip) {
            if (item->GetID() == id) return item;
        }
        return nullptr;
    }
    std::map<int, CGKObject*>& map = m_mapObjects[type];
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

CGKSelfObject* CGKObjectManager::GetSelfObject() {
    return static_cast<CGKSelfObject*>(GetGKObject(0, OBJECT_TYPE_SELF));
}

std::map<int, CGKObject*>* CGKObjectManager::GetGKObjectMap(E_OBJECT_TYPE type) {
    if (!hasMap(type)) return nullptr;
    if (type == OBJECT_TYPE_EQUIP) {
        // Rebuilt on each call, so the returned pointer stays the same but its contents match the
        // vector only at the moment of the call. If two items share an id, the one later in the
        // vector wins.
        m_mapEquip.clear();
        for (CGKEquipObject* item : m_vecEquip) m_mapEquip[item->GetID()] = item;
        return &m_mapEquip;
    }
    return &m_mapObjects[type];
}

std::string CGKObjectManager::GetGKObjectsIDJson(E_OBJECT_TYPE type) {
    if (!hasMap(type)) return std::string();
    cs::CSJsonDictionary dict;
    // Each id is both the key, as text, and the value.
    auto add = [&dict](int id) { dict.insertItem(std::to_string(id).c_str(), id); };
    if (type == OBJECT_TYPE_EQUIP) {
        for (CGKEquipObject* item : m_vecEquip) add(item->GetID());
    } else {
        for (const auto& entry : m_mapObjects[type]) add(entry.first);
    }
    return dict.getDescription();
}

CGKObject* CGKObjectManager::GetOrCreateObject(int id, E_OBJECT_TYPE type) {
    CGKObject* object = GetGKObject(id, type);
    // For the self kind the lookup uses id while creation always files under 0. A nonzero id
    // therefore misses the held self, and the create call then returns nullptr.
    return object ? object : CreateGKObject(id, type);
}

void CGKObjectManager::CreateEmptyStacks() {
    CGameDataMgr* data = CGameDataMgr::GetInst();
    // Gives every material, gem and role row a stack with a count of 0. Ids that are already held
    // make CreateGKObject return nullptr, and their stacks keep their counts.
    for (SmaterialCfg* row : data->GetMaterialCfgContainer()->m_list) {
        auto* stack = static_cast<CGKMaterialObject*>(CreateGKObject(row->id, OBJECT_TYPE_MATERIAL));
        if (stack) stack->InitWithIdCount(row->id, 0);
    }
    for (SgemCfg* row : data->GetGemCfgContainer()->m_list) {
        auto* stack = static_cast<CGKGemObject*>(CreateGKObject(row->id, OBJECT_TYPE_GEM));
        if (stack) stack->InitWithIdCount(row->id, 0);
    }
    for (SroleCfg* row : data->GetRoleCfgContainer()->m_list) {
        auto* stack = static_cast<CGKRoleCardObject*>(CreateGKObject(row->id, OBJECT_TYPE_ROLE_CARD));
        if (stack) stack->Initial(row->id, 0);
    }
}

void CGKObjectManager::ClearAllObject() {
    for (auto& map : m_mapObjects) {
        // Objects are parked in m_vecRetired rather than deleted, so pointers handed out earlier
        // still point at live memory. m_pRoleList keeps its entries until the next sorted fill.
        for (const auto& entry : map) m_vecRetired.push_back(entry.second);
        map.clear();
    }
    m_vecRetired.insert(m_vecRetired.end(), m_vecEquip.begin(), m_vecEquip.end());
    m_vecEquip.clear();
    m_mapEquip.clear();
}

// --- heroes -----------------------------------------------------------------

bool CGKObjectManager::SortRoleFn(CGKRoleObject* a, CGKRoleObject* b) { return a->IsAssigned() && !b->IsAssigned(); }

bool CGKObjectManager::IsHeld(const CGKObject* object, E_OBJECT_TYPE type) const {
    if (!object || !hasMap(type)) return false;
    // A match is by pointer identity; for map kinds this is a linear walk over the map.
    if (type == OBJECT_TYPE_EQUIP) return std::find(m_vecEquip.begin(), m_vecEquip.end(), object) != m_vecEquip.end();
    for (const auto& entry : m_mapObjects[type]) {
        if (entry.second == object) return true;
    }
    return false;
}

std::vector<int> CGKObjectManager::GetRoleIds() const {
    std::vector<int> ids;
    // Ids come out in ascending order, the map's key order.
    for (const auto& entry : m_mapObjects[OBJECT_TYPE_ROLE]) ids.push_back(entry.first);
    return ids;
}

void CGKObjectManager::fillRoleList(std::vector<CGKRoleObject*>& list) {
    list.clear();
    // The fight force is a script call, and a script may add or delete
    // heroes meanwhile: walk a copy of the ids and look each one up again.
    for (int id : GetRoleIds()) {
        CGKRoleObject* hero = static_cast<CGKRoleObject*>(GetGKObject(id, OBJECT_TYPE_ROLE));
        if (!hero) continue;
        // Asked once while listing, as the hero list expects; not kept.
        hero->GetFightForce();
        if (GetGKObject(id, OBJECT_TYPE_ROLE) == hero) list.push_back(hero);
    }
    // std::sort is not stable, so heroes within the assigned group, or within the unassigned
    // group, may not stay in id order.
    std::sort(list.begin(), list.end(), SortRoleFn);
}

std::vector<CGKRoleObject*>* CGKObjectManager::GetNewRoleObjectMapwithSort() {
    // The list is created on first use and refilled on every call, so every caller shares, and
    // sees the changes to, the same vector.
    if (!m_pRoleList) m_pRoleList = new std::vector<CGKRoleObject*>();
    fillRoleList(*m_pRoleList);
    return m_pRoleList;
}

CGKRoleObject* CGKObjectManager::GetNewRoleObject(int n) {
    std::vector<CGKRoleObject*>* list = GetNewRoleObjectMapwithSort();
    // Positions count from 1 over the sorted list: n = 1 is the first hero, and an assigned hero
    // comes first if there is one. 0 or a position past the end gives nullptr.
    if (n < 1 || static_cast<size_t>(n) > list->size()) return nullptr;
    return (*list)[n - 1];
}

std::vector<CGKRoleObject*>* CGKObjectManager::GetSingleRoleObjectMapwithSort() {
    // A new vector on every call that the manager keeps no pointer to; the caller has to delete
    // it.
    std::vector<CGKRoleObject*>* list = new std::vector<CGKRoleObject*>();
    fillRoleList(*list);
    return list;
}

// Returns the cache without refilling it; this is nullptr before the first sorted fill.
std::vector<CGKRoleObject*>* CGKObjectManager::GetNewRoleObjectMap() { return m_pRoleList; }

// Id 0 is never renamed. The new id must be free, unless it equals the old one, and the hero must
// accept it. Only then is the hero moved to its new key in the map. The scripts' delete and create
// calls come after that, so they see the map in its final state.
void CGKObjectManager::ChangeRoleObjectRid(int oldId, int newId) {
    if (oldId == 0) return;
    std::map<int, CGKObject*>& heroes = m_mapObjects[OBJECT_TYPE_ROLE];
    auto it = heroes.find(oldId);
    if (it == heroes.end()) return;
    if (newId != oldId && heroes.count(newId)) {
        cocos2d::CCLog("ChangeRoleObjectRid: hero id %d is already taken; hero %d keeps its id", newId, oldId);
        return;
    }
    CGKRoleObject* hero = static_cast<CGKRoleObject*>(it->second);
    if (!hero->ChangeRid(newId)) {
        cocos2d::CCLog("ChangeRoleObjectRid: hero %d cannot become %d (no record or no role.dat row)", oldId, newId);
        return;
    }
    heroes.erase(oldId);
    heroes[newId] = hero;
    requireScriptModule(gkscript::kRolePool);
    gkscript::callIdOnly("deleteRoleItemAPI", oldId);
    gkscript::callIdOnly("createRoleItemAPI", newId);
}

// --- equipment --------------------------------------------------------------

bool CGKObjectManager::SortEquipObjectByPower(CGKEquipObject* a, CGKEquipObject* b) {
    // Higher fight force first; std::sort leaves items of equal force in no fixed order.
    return a->GetEquipFightForce() > b->GetEquipFightForce();
}

bool CGKObjectManager::SortEquipObjectByBaseStat(CGKEquipObject* a, CGKEquipObject* b) {
    SequipsCfg* ra = a->GetTableDefine();
    SequipsCfg* rb = b->GetTableDefine();
    auto key = [](SequipsCfg* row, CGKEquipObject* item) {
        // Tuples compare left to right, in descending order: items with a row come first, then the
        // higher sortKey, then the higher fight force. Row items (sortKey 5, force 100), (5, 80)
        // and (4, 200) therefore sort in that order, with items without a row last.
        return std::make_tuple(row != nullptr, row ? row->sortKey : INT_MIN, item->GetEquipFightForce());
    };
    return key(ra, a) > key(rb, b);
}

void CGKObjectManager::SortEquipObject() { std::sort(m_vecEquip.begin(), m_vecEquip.end(), SortEquipObjectByPower); }

int CGKObjectManager::GetBestEquipIDFromBag(int heroId, std::string slot) {
    // The sort works on a copy, so the held order, which SortEquipObject sets, is left alone.
    std::vector<CGKEquipObject*> sorted(m_vecEquip);
    std::sort(sorted.begin(), sorted.end(), SortEquipObjectByBaseStat);

    CGKRoleObject* hero = static_cast<CGKRoleObject*>(GetGKObject(heroId, OBJECT_TYPE_ROLE));
    if (!hero) return 0;
    CGKSelfObject* self = GetSelfObject();
    if (!self) return 0;

    int minLevel = 0;
    const int wornId = hero->getEquipIdByType(slot);
    // When the hero already wears something in the slot, a candidate must be at least that item's
    // level. If the worn id is not held, the pick gives 0.
    if (wornId >= 1) {
        CGKEquipObject* worn = static_cast<CGKEquipObject*>(GetGKObject(wornId, OBJECT_TYPE_EQUIP));
        if (!worn) return 0;
        minLevel = worn->GetLevel();
    }
    const int playerLevel = self->GetPlayerLevel();
    const int soldierType = hero->GetSoldierType();
    // Soldier kinds outside 1-5 can wear nothing.
    if (soldierType < 1 || soldierType > 5) return 0;

    for (CGKEquipObject* item : sorted) {
        // Any item with an owner id above 0 is worn and skipped.
        if (item->GetOwnerID() > 0) continue;
        SequipsCfg* row = item->GetTableDefine();
        if (!row) continue;
        if (row->reqLevel > playerLevel) continue;
        if (row->slot != slot) continue;
        if (row->level < minLevel) continue;
        // soldierTypes is indexed from 0, so soldier type 3 reads entry 2.
        if (!row->soldierTypes[soldierType - 1]) continue;
        // The first item that passes every filter wins; because of the sort, that is the one with
        // the highest sortKey, and then the highest force, among the candidates.
        return item->GetID();
    }
    return 0;
}
