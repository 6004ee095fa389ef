/*
 * Keeps a battle unit's living soldier figures and their facing, and turns the unit's health into
 * figure counts. fallingAt gives how many figures drop at a given health and regrownCount how many
 * stand after a heal, both measured against full health and the most figures. figureActionOfSkill
 * maps a skill number to the figures' action.
 */
#include "battle/LegionTroop.h"

#include <algorithm>

#include "battle/Soldier.h"
#include "ccClamp.h"

using namespace cocos2d;

bool LegionTroop::flip(bool flipped) {
    // An unchanged facing touches nothing and answers false, so the caller skips re-sorting the
    // draw order.
    if (flipped == m_bFlipped) return false;
    m_bFlipped = flipped;
    for (CSoldier* soldier : m_figures) soldier->setFlipX(flipped);
    return true;
}

bool LegionTroop::remove(CSoldier* figure) {
    auto at = std::find(m_figures.begin(), m_figures.end(), figure);
    if (at != m_figures.end()) m_figures.erase(at);
    return m_figures.empty();
}

void LegionTroop::setUnitTime(float unitTime) {
    for (CSoldier* soldier : m_figures) soldier->setAniUnitTime(unitTime);
}

void LegionTroop::dispose() {
    // The loop walks a copy, so m_figures is already empty while the figures are being removed
    // from their parents.
    const std::vector<CSoldier*> figures = m_figures;
    m_figures.clear();
    for (CSoldier* soldier : figures) soldier->removeFromParentAndCleanup(true);
}

int LegionTroop::regrownCount(int change, int full, int most) const {
    if (full <= 0) return 0;
    const int count = (int)m_figures.size();
    // The heal is capped at full health and the result at most. Example: 2 figures, most 5, full
    // 1000, change 400 gives 2 + 5 * 400 / 1000 + 0.5 = 4.5, truncated to 4.
    const int figures = std::min(ccTruncateToInt(count + (double)most * std::min(change, full) / full + 0.5), most);
    // 0 means no change: the count would be below 1 or equal to the current one.
    return figures < 1 || figures == count ? 0 : figures;
}

int LegionTroop::fallingAt(int health, int full, int most) const {
    // per is the health one figure stands for. Example: full 1000, most 5 gives per 200; at health
    // 450, standing = 5 - 550 / 200 = 2.25, so 2 stay alive and 3 of 5 fall. When alive is 0 but
    // health is left, one fewer falls, so the last figure stands.
    const int per = full / most;
    float standing = 0.f;
    if (per > 0)
        standing = most - (float)(full - health) / per;
    else if (full > 0)
        standing = most - (float)(full - health) * most / full;
    const int alive = std::max(0, ccTruncateToInt(standing));
    const int count = (int)m_figures.size();
    return count > alive ? count - alive - ((alive == 0 && health > 0) ? 1 : 0) : 0;
}

int figureActionOfSkill(int skill) {
    switch (skill) {
    case 1:
        return SoldierAction::Skill1;
    case 3:
        return SoldierAction::Skill2;
    case 5:
        return SoldierAction::Skill3;
    default:
        return SoldierAction::Attack;
    }
}
