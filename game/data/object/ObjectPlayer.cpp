/*
 * Default answers for the ObjectPlayer seam. Each method logs what was asked and answers as a
 * player with no data: dates 0, nobody in the team, no rename. The two free functions read and
 * write the process-wide ObjectPlayer slot.
 */
#include "data/object/ObjectPlayer.h"

#include <string>

#include "core/services/SeamSlot.h"

ObjectPlayer* GetObjectPlayer() { return seamSlot<ObjectPlayer>().get(); }

void SetObjectPlayer(ObjectPlayer* player) { seamSlot<ObjectPlayer>().set(player); }

int ObjectPlayer::currentDateDigital() {
    LogSeamStandIn("object player", "today's date");
    return 0;
}

int ObjectPlayer::serverDateDigital() {
    LogSeamStandIn("object player", "the server's opening date");
    return 0;
}

bool ObjectPlayer::isInTeam(int heroId) {
    LogSeamStandIn("object player", "hero " + std::to_string(heroId) + " in the team? no");
    return false;
}

void ObjectPlayer::renameTeamMember(int oldId, int newId) {
    LogSeamStandIn("object player", "team hero " + std::to_string(oldId) + " becomes " + std::to_string(newId));
}
