// Seam: what a player-state object may ask of the objects held beside it
// (an equipment item by id, the heroes). The object manager holds and makes
// every object, so the objects ask through this instead of including it
// back. The manager installs itself here when it is made, before any object
// exists, for the process; the default logs and answers as a manager that
// holds nothing.
//
// Ownership: objects handed out are borrowed from their holder.
// SetHeldObjects does not take the implementation; it must outlive its
// installation. Main thread only.
#pragma once

#include <vector>

class CGKEquipObject;
class CGKRoleObject;

class HeldObjects {
public:
    virtual ~HeldObjects() = default;
    // The equipment item of an instance id (the first in list order), or null.
    virtual CGKEquipObject* equipment(int id);
    // Ids of the heroes, ascending.
    virtual std::vector<int> heroIds();
    // The hero of an id, or null.
    virtual CGKRoleObject* hero(int id);
    // The hero list sorted anew with the team heroes first (the manager's
    // cached list is refilled); a copy, so calls made while walking it may
    // re-sort the cache.
    virtual std::vector<CGKRoleObject*> heroesTeamFirst();
    // Whether this very hero is still held; compares addresses only, so it
    // is safe on one deleted meanwhile.
    virtual bool holds(const CGKRoleObject* hero);
};

// The holder the objects ask; never null.
HeldObjects* GetHeldObjects();
// Installs the holder (not owned); null restores the logging default.
void SetHeldObjects(HeldObjects* held);
