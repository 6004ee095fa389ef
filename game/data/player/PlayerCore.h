#pragma once
// The facade through which panels and scripts read and change the player's
// state.
//
// First slice: the object lookups and the date digits that the
// player-state objects need. Currencies, team texts, login globals, the day
// check and the VIP queries are added by the player-facade work.
// Main thread only.
#include <string>

class CGKSelfObject;
class CGKRoleObject;
class CGKRoleCardObject;
class CGKEquipObject;
class CGKGemObject;
class CGKMaterialObject;

namespace PlayerCore {

// The self object, null when there is none.
CGKSelfObject* getSelfObject();
// The hero, hero-card or equipment object of an id, null when missing.
CGKRoleObject* getRoleObjectByID(int id);
CGKRoleCardObject* getRoleCardObjectByID(int id);
CGKEquipObject* getEquipObjectByID(int id);
// The gem or material stack of an id, created unbound when missing.
CGKGemObject* getGemObjectByID(int id);
CGKMaterialObject* getMaterialObjectByID(int id);

// Date digits (YYYYMMDD, device local time) of the server clock and of the
// server's opening time.
int getCurrentDateDigital();
int getServerDateDigital();
std::string getCurrentDateString();
std::string getServerDateString();

}  // namespace PlayerCore
