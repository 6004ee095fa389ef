/*
 * Small helpers for the battle screen that touch no widget: the team bar percent, where the tip
 * stands, the star count and which right-facing head picture to use.
 */
#include "battle/BattleScreen.h"

#include "CCFileUtils.h"

using namespace cocos2d;

int teamBarPercent(float total, float full) {
    // Written as !(full > 0) so that a NaN full also gives 0.
    if (!(full > 0.f)) return 0;
    const float percent = total / full * 100.f;
    return percent >= 100.f ? 100 : percent <= 0.f ? 0 : (int)percent;
}

CCPoint battleTipPosition(const CCPoint& square, float squareWidth, float anchorX, const CCSize& tip) {
    const float edge = square.x + squareWidth * anchorX;
    float left = edge - tip.width;
    // With an edge at 30 and a tip 40 wide, left starts at -10 and moves to 0 and then 10, where
    // it stops. With an edge at 0 and a tip 100 wide, five steps only reach -50, so the tip starts
    // at the edge.
    for (int i = 0; i < 5 && left < 5.f; ++i) left += 10.f;
    if (left < 5.f) left = edge;
    return CCPoint(left, square.y + tip.height * 0.5f);
}

void battleStarsAndTotal(int round, int limit1, int limit2, int& stars, int& total) {
    // Each limit the round has reached removes a star. Round 7 with limits 3 and 6 passes two of
    // them, which leaves 1 star and a total of 15.
    const int passed = (round >= limit1) + (round >= limit2) + (round >= kBattleRoundLimit);
    stars = 3 - passed;
    total = passed == 0 ? limit1 : passed == 1 ? limit2 : kBattleRoundLimit;
}

std::string rightFacingPicture(const std::string& picture) {
    const size_t dot = picture.rfind('.');
    // A name with no dot, or whose last dot sits inside a directory (as in "a.b/hero"), has no
    // right-facing variant.
    if (picture.empty() || dot == std::string::npos || picture.find('/', dot) != std::string::npos) return "";
    const std::string facing = picture.substr(0, dot) + "_r" + picture.substr(dot);
    return CCFileUtils::sharedFileUtils()->isFileExist(facing) ? facing : "";
}
