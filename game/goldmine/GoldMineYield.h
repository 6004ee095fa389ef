#pragma once
// What a gold-mine holding yields and what robbing it brings: the one rule
// the client's panels and the local server both follow, so the figure a
// slate shows is the gold the server moves. Plain integer arithmetic on
// table values (mine.dat, level.dat and the settings "MineOccupyTime" and
// "MineMaxOutput"), the same on both sides to the last gold piece.
//
// Header only and free of any client type: the local server includes it
// without linking a client area.

#include <algorithm>

namespace goldmine {

// Gold per hour: the type's base output times the holder level's gold
// factor, cut to an integer (in float, as the tables hold the factor).
inline long long hourlyGold(int baseOutput, float goldFactor) {
    return static_cast<long long>(static_cast<float>(baseOutput) * goldFactor);
}

// Seconds a holding lasts for the "MineOccupyTime" hours.
inline long long holdingSeconds(double hours) { return static_cast<long long>(hours * 3600); }

// The most a holding gathers: "MineMaxOutput" hours of its output.
inline long long outputCap(long long hourly, double capHours) { return static_cast<long long>(hourly * capHours); }

// Gold produced in elapsed seconds, before any cap; a holding that has not
// begun yet (a clock behind the holder's) has produced nothing.
inline long long goldProduced(long long hourly, long long elapsed) {
    return elapsed > 0 ? hourly * elapsed / 3600 : 0;
}

// What a holding has gathered after elapsed seconds: only its holding
// time counts, and never more than its cap.
inline long long goldGathered(long long hourly, long long elapsed, long long holdSeconds, double capHours) {
    return std::min(outputCap(hourly, capHours), goldProduced(hourly, std::min(elapsed, holdSeconds)));
}

// Half of what a pit gathered can be robbed; the holder keeps the rest.
inline long long robbableGold(long long gathered) { return gathered / 2; }

// A robbery costs the robber costRate percent (mine.dat) of the robbable gold.
inline long long robberyCost(long long robbable, int costRatePercent) {
    return robbable * costRatePercent / 100;
}

// What a won robbery brings the robber: the robbable gold less its cost.
inline long long robberyGain(long long robbable, int costRatePercent) {
    return robbable - robberyCost(robbable, costRatePercent);
}

}  // namespace goldmine
