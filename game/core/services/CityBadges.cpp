/*
 * Keeps the installed badge handler in the slot read by GetCityBadges and written by
 * SetCityBadges; the default methods only log which badge or refresh was requested.
 */
#include "core/services/CityBadges.h"

#include "core/services/SeamSlot.h"

namespace {

void standIn(const std::string& what) { LogSeamStandIn("city", what); }

// The suffix for badge logs: setGiftBadge(true) logs "gift badge on".
std::string onOff(bool on) { return on ? " on" : " off"; }

}  // namespace

CityBadges* GetCityBadges() { return seamSlot<CityBadges>().get(); }

void SetCityBadges(CityBadges* badges) { seamSlot<CityBadges>().set(badges); }

void CityBadges::setGiftBadge(bool on) { standIn("gift badge" + onOff(on)); }

void CityBadges::setHookBadge(bool on) { standIn("idle-reward badge" + onOff(on)); }

void CityBadges::setSevenDaysBadge(bool on) { standIn("seven-days badge" + onOff(on)); }

void CityBadges::setDailyTaskBadge(bool on) { standIn("daily-task badge" + onOff(on)); }

// The four flags are not logged; only "status" is.
void CityBadges::updateStatus(bool, bool, bool, bool) { standIn("status"); }

void CityBadges::updatePlayerInfo() { standIn("player info"); }

void CityBadges::updateFunctionsOpened() { standIn("functions opened"); }
