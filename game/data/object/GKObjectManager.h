#pragma once
// The owner of every player-state object, indexed by kind and id.
//
// Ownership: the manager owns every object in its maps and in its equipment
// list; DeleteGKObject destroys one outright. ClearAllObject drops the
// manager's hold without destroying anything: objects handed out before it
// stay valid (they are kept aside until the process ends). Getters lend.
// Main thread only; the scripts reach every operation through the bindings.
#include <map>
#include <string>
#include <vector>

#include "data/object/GKObject.h"

class CGKEquipObject;
class CGKRoleObject;
class CGKSelfObject;

class CGKObjectManager {
public:
    // The manager, created on first use and kept for the process; made, it
    // answers the objects' questions (data/object/HeldObjects.h).
    static CGKObjectManager* GetInst();

    // Creates an object of a kind under an id: 0 self (one at most, always
    // filed under id 0), 1 hero, 2 hero card, 3 equipment, 4 material,
    // 5 gem; null for other kinds. An id already held by a mapped kind gives
    // null and leaves the held object alone. For equipment an instance id
    // already held gives the held item (there is never a second item with
    // one id), so the caller's InitWithEquip refreshes it.
    CGKObject* CreateGKObject(int id, E_OBJECT_TYPE type);
    // Destroys the object of that kind and id (equipment: the first item in
    // list order with that id). Unknown ids and kinds above 7 do nothing.
    void DeleteGKObject(int id, E_OBJECT_TYPE type);
    // Destroys the given object if the map of that kind (or the equipment
    // list) holds it; anything else does nothing.
    void DeleteGKObject(CGKObject* object, E_OBJECT_TYPE type);
    // The object or null (equipment: the first item in list order).
    CGKObject* GetGKObject(int id, E_OBJECT_TYPE type);
    // The self object, null when there is none.
    CGKSelfObject* GetSelfObject();
    // The id-to-object map of a kind; null for kinds outside 0-7. For
    // equipment the map is rebuilt from the list on every call.
    std::map<int, CGKObject*>* GetGKObjectMap(E_OBJECT_TYPE type);
    // JSON object text: one member per object, named and valued by its id;
    // "" for kinds outside 0-7.
    std::string GetGKObjectsIDJson(E_OBJECT_TYPE type);
    // GetGKObject, else CreateGKObject (the new object is not bound).
    CGKObject* GetOrCreateObject(int id, E_OBJECT_TYPE type);
    // Empties every map and the equipment list; see the ownership note.
    void ClearAllObject();
    // A stack of count 0 for every row of the material, gem and hero-card
    // tables (what a login reply's counts then fill).
    void CreateEmptyStacks();

    // Refills the cached hero list from the hero map (ascending id), sorts
    // it with the team heroes first and returns it (owned by the manager).
    std::vector<CGKRoleObject*>* GetNewRoleObjectMapwithSort();
    // The n-th hero (from 1) of a freshly sorted hero list, or null.
    CGKRoleObject* GetNewRoleObject(int n);
    // A new hero list sorted like the cached one; the caller deletes it.
    std::vector<CGKRoleObject*>* GetSingleRoleObjectMapwithSort();
    // The cached hero list as last sorted; null before the first sort.
    std::vector<CGKRoleObject*>* GetNewRoleObjectMap();

    // Sorts the equipment list by descending equipment fight force.
    void SortEquipObject();
    // Instance id of the best bag item for a hero's slot, 0 when none fits.
    int GetBestEquipIDFromBag(int heroId, std::string slot);
    // Moves a hero to a new id (team entry, table row and the owner of its
    // worn items follow) and tells the hero list. Refused, with one log line
    // and nothing changed, when the new id is taken or has no role.dat row.
    void ChangeRoleObjectRid(int oldId, int newId);

    // Team heroes before the others; every other pair compares equal.
    static bool SortRoleFn(CGKRoleObject* a, CGKRoleObject* b);
    // Greater equipment fight force first.
    static bool SortEquipObjectByPower(CGKEquipObject* a, CGKEquipObject* b);
    // Greater equips.dat sortKey first, then greater fight force; items
    // without a table row go after every item that has one.
    static bool SortEquipObjectByBaseStat(CGKEquipObject* a, CGKEquipObject* b);

    // Whether the map of that kind (or the equipment list) holds this very
    // object; compares addresses only, so it is safe on a deleted one.
    bool IsHeld(const CGKObject* object, E_OBJECT_TYPE type) const;
    // Ids of the heroes, ascending.
    std::vector<int> GetRoleIds() const;
    // The equipment list in its current order (borrowed).
    const std::vector<CGKEquipObject*>& GetEquipList() const { return m_vecEquip; }

private:
    CGKObjectManager() = default;
    ~CGKObjectManager() = delete;
    CGKObjectManager(const CGKObjectManager&) = delete;
    CGKObjectManager& operator=(const CGKObjectManager&) = delete;

    static const int kMapCount = 8;

    void fillRoleList(std::vector<CGKRoleObject*>& list);
    void forgetRole(CGKRoleObject* role);
    void destroy(CGKObject* object);

    std::map<int, CGKObject*> m_mapObjects[kMapCount];
    std::vector<CGKEquipObject*> m_vecEquip;
    std::map<int, CGKObject*> m_mapEquip;
    std::vector<CGKRoleObject*>* m_pRoleList = nullptr;
    // Objects dropped by ClearAllObject, kept so that borrowed pointers
    // stay valid.
    std::vector<CGKObject*> m_vecRetired;
};
