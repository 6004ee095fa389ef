/*
 * Derives three notification times from player data. One is when food reaches its cap, another the
 * longest training timer, and the last the free tavern time while it is still ahead. Each returns
 * 0 when the player, the level row or the slot map is missing.
 */
#include "news/NotificationPolicy.h"

#include <climits>

#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"

int NotificationPolicy::getNextFoodReachedMaxTime() {
    const int level = PlayerCore::getPlayerLevel();
    if (level < 1) return 0;
    const SlevelCfg* row = CGameDataMgr::GetInst()->GetLevelData(level);
    if (!row || row->foodPerHour == 0) return 0;
    // A cap of 1000 at 500 per hour gives 2 h, so 7200 s is added to the farm time.
    const float seconds = static_cast<float>(row->foodCap) / static_cast<float>(row->foodPerHour) * 3600.f;
    // |cap / rate| is below 2^31, so the seconds fit a long long; a time
    // beyond the int range is held at its end rather than wrapped.
    const long long due = static_cast<long long>(CUserdata::GetInst()->getFarmTime()) + static_cast<long long>(seconds);
    return due > INT_MAX ? INT_MAX : (due < INT_MIN ? INT_MIN : static_cast<int>(due));
}

int NotificationPolicy::getLongestTrainingCooldownTime() {
    CGKSelfObject* self = PlayerCore::getSelfObject();
    RoleTrainMap* slots = self ? self->getRoleTrainMap() : nullptr;
    if (!slots) return 0;
    unsigned int longest = 0;
    for (const auto& slot : *slots) {
        // Slots with a negative level are left out.
        if (slot.second.level >= 0 && slot.second.timer > longest) longest = slot.second.timer;
    }
    return static_cast<int>(longest);
}

int NotificationPolicy::getFreeSolicitTime() {
    CGKSelfObject* self = PlayerCore::getSelfObject();
    if (!self) return 0;
    const int t = self->GetTavernCashFree();
    // Widening to long long first keeps the subtraction from overflowing; the stored time is
    // returned only while it is later than now.
    return static_cast<long long>(t) - GK_TOOLS::GetCurrentTime() > 0 ? t : 0;
}
