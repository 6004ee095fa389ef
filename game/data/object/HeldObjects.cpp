/*
 * Holds the process-wide holder pointer and provides default answers, each of which logs the query
 * and reports nothing held.
 */
#include "data/object/HeldObjects.h"

#include <string>

#include "core/services/SeamSlot.h"

HeldObjects* GetHeldObjects() { return seamSlot<HeldObjects>().get(); }

void SetHeldObjects(HeldObjects* held) { seamSlot<HeldObjects>().set(held); }

// Each default writes one log line naming the query, then answers null, an empty list or false.
CGKEquipObject* HeldObjects::equipment(int id) {
    LogSeamStandIn("held objects", "equipment " + std::to_string(id) + "? none");
    return nullptr;
}

std::vector<int> HeldObjects::heroIds() {
    LogSeamStandIn("held objects", "hero ids? none");
    return {};
}

CGKRoleObject* HeldObjects::hero(int id) {
    LogSeamStandIn("held objects", "hero " + std::to_string(id) + "? none");
    return nullptr;
}

std::vector<CGKRoleObject*> HeldObjects::heroesTeamFirst() {
    LogSeamStandIn("held objects", "heroes? none");
    return {};
}

bool HeldObjects::holds(const CGKRoleObject*) {
    LogSeamStandIn("held objects", "holds a hero? no");
    return false;
}
