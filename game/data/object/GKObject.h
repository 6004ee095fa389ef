#pragma once
// Base of the player-state objects (self, heroes, hero cards, equipment,
// materials, gems) and the codes that name their kinds. The object manager
// owns every object; everything handed out by its getters is borrowed.
// Main thread only.
#include "CCObject.h"

// Kinds of player-state object. The scripts see the same values as the
// OBJECT_TYPE_... constants. No kind has the code 7; the manager still
// keeps a (always empty) map for it. Scripts pass kinds as any number, so
// the type holds every int (an out-of-range code is refused, not undefined).
enum E_OBJECT_TYPE : int {
    OBJECT_TYPE_ERROR = -1,
    OBJECT_TYPE_SELF = 0,
    OBJECT_TYPE_ROLE = 1,
    OBJECT_TYPE_ROLE_CARD = 2,
    OBJECT_TYPE_EQUIP = 3,
    OBJECT_TYPE_MATERIAL = 4,
    OBJECT_TYPE_GEM = 5,
    OBJECT_TYPE_LEAGUE = 6,
    OBJECT_TYPE_COUNT = 8,
};

// Image kinds asked of the icon getters; any int, like the object kinds.
enum E_RESOURCE_TYPE : int {
    E_RESOURCE_TYPE_ERROR = -1,
    E_RESOURCE_TYPE_BIG = 0,
    E_RESOURCE_TYPE_NORMAL = 1,
    E_RESOURCE_TYPE_ICON = 2,  // the small "_icon" variant of a "_big" image
    E_RESOURCE_TYPE_COUNT = 3,
};

class CGKObject : public cocos2d::CCObject {
public:
    ~CGKObject() override = default;
    // The kind code (E_OBJECT_TYPE) of the object.
    virtual int GetType() = 0;
    // The id the object answers to; what it means depends on the kind.
    virtual int GetID() = 0;
};
