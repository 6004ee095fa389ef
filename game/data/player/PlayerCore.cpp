/*
 * Object lookups and date digits for the PlayerCore facade. Each function forwards to the object
 * manager singleton or the user data singleton, casting the base object pointer to the type its
 * object-type tag names. Hero, hero-card and equipment lookups only find, so they can answer null.
 * Gem and material lookups go through the manager's get-or-create path instead.
 */
#include "data/player/PlayerCore.h"

#include "data/object/GKEquipObject.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleCardObject.h"
#include "data/object/GKRoleObject.h"
#include "data/object/GKSelfObject.h"
#include "data/user/Userdata.h"

namespace PlayerCore {

namespace {
CGKObject* find(int id, E_OBJECT_TYPE type) { return CGKObjectManager::GetInst()->GetGKObject(id, type); }
CGKObject* findOrCreate(int id, E_OBJECT_TYPE type) { return CGKObjectManager::GetInst()->GetOrCreateObject(id, type); }
}  // namespace

CGKSelfObject* getSelfObject() { return CGKObjectManager::GetInst()->GetSelfObject(); }
CGKRoleObject* getRoleObjectByID(int id) { return static_cast<CGKRoleObject*>(find(id, OBJECT_TYPE_ROLE)); }
CGKRoleCardObject* getRoleCardObjectByID(int id) { return static_cast<CGKRoleCardObject*>(find(id, OBJECT_TYPE_ROLE_CARD)); }
CGKEquipObject* getEquipObjectByID(int id) { return static_cast<CGKEquipObject*>(find(id, OBJECT_TYPE_EQUIP)); }
// Unlike the lookups above, asking for an unknown gem or material id can add a new object to the
// manager.
CGKGemObject* getGemObjectByID(int id) { return static_cast<CGKGemObject*>(findOrCreate(id, OBJECT_TYPE_GEM)); }
CGKMaterialObject* getMaterialObjectByID(int id) {
    return static_cast<CGKMaterialObject*>(findOrCreate(id, OBJECT_TYPE_MATERIAL));
}

int getCurrentDateDigital() { return CUserdata::GetInst()->getCurrentDateDigital(); }
int getServerDateDigital() { return CUserdata::GetInst()->getServerDateDigital(); }
}  // namespace PlayerCore

// This is plain decimal text of the digits with no separators, so splitting it into day, month and
// year is left to the caller.
std::string getCurrentDateString() { return std::to_string(PlayerCore::getCurrentDateDigital()); }
std::string getServerDateString() { return std::to_string(PlayerCore::getServerDateDigital()); }
