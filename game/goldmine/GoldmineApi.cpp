/*
 * Answers the panels' questions about the player's occupation from the gold-mine record and
 * counters in PlayerCore, taking the free tries the game server last reported to the controller
 * when there is such a count.
 */
#include "goldmine/GoldmineApi.h"

#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "goldmine/GoldMan2.h"

bool isNowOccupying() {
    SGoldmineInfo* mine = PlayerCore::getGoldMineInfo();
    return mine && mine->occupying_pos > 0;
}

int getOccFreeLeftTime() {
    int left = 0;
    // A false answer means the server has sent no count yet. The fallback can go negative: for
    // example, 3 free minus 5 used gives -2.
    if (GoldMan2::GetInst()->getServerFreeTriesLeft(left)) return left;
    return PlayerCore::getGoldMineOccFreeTime() - PlayerCore::getGoldMineOccupiedTimes();
}

int getOccBuyTimeLeft() { return PlayerCore::getGoldMineCashOccMaxBuyTime() - PlayerCore::getGoldMineCashOccTime(); }

int getPossibleGoldMineLevel() {
    SGoldmineInfo* mine = PlayerCore::getGoldMineInfo();
    if (!mine || mine->occupying_level < 0) return PlayerCore::getPlayerLevel();
    return mine->occupying_level;
}

void quitGoldmine() { GoldMan2::GetInst()->stopFunction(); }
