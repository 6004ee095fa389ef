/*
 * Keeps the installed gold mine in a seam slot, and gives the base methods bodies that log what
 * was asked and hold no pit.
 */
#include "city/CityGoldMine.h"

#include <string>

#include "core/services/SeamSlot.h"

CityGoldMine* GetCityGoldMine() { return seamSlot<CityGoldMine>().get(); }

void SetCityGoldMine(CityGoldMine* mine) { seamSlot<CityGoldMine>().set(mine); }

bool CityGoldMine::isNowOccupying() {
    LogSeamStandIn("gold mine", "holds a pit? no");
    return false;
}

void CityGoldMine::setHarvestTime(int time) { LogSeamStandIn("gold mine", "harvest time " + std::to_string(time)); }
