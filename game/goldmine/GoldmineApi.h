#pragma once
// The gold-mine API: the player's occupation state as the panels and the
// city read it. Read from the player's gold-mine record
// (PlayerCore::getGoldMineInfo) and the controller (GoldMan2), which
// does not call back into these. Main thread only.

#include "goldmine/GoldMineTypes.h"

// The record exists and its occupied pit position is above 0.
bool isNowOccupying();
// The free occupations left today as the game server last told them
// (GoldMan2::getServerFreeTriesLeft); before it has told any, those of the
// VIP level minus those used today, which may be negative.
int getOccFreeLeftTime();
// Bought occupations of the VIP level minus those bought today.
int getOccBuyTimeLeft();
// The occupied mine's level, or the player's level when there is no record
// or the record's level is below 0.
int getPossibleGoldMineLevel();
// Stops the controller's request state (GoldMan2::stopFunction); the
// login flow's close-all path calls it.
void quitGoldmine();
