#include "battle/LegionTroop.h"

#include <algorithm>
#include <cstdlib>

#include "CCSprite.h"
#include "battle/Legion.h"
#include "battle/Soldier.h"
#include "ccClamp.h"
#include "core/script/ScriptCall.h"
#include "core/util/StringUtil.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kShadow = "animation/ours/shadow.png";
const int kShadowZOrder = -10;
const float kShadowDx = -5.f, kShadowDy = -15.f;
const int kFirstFigureZOrder = 10;

// The script's "x|y" offset of a god unit's one figure, or the default.
CCPoint godOffset(bool flipped, int roleId) {
    const std::string answer = executeStringFunc("getGodOffset", "bi", (int)flipped, roleId);
    const std::vector<std::string> parts = CStringUtil::split(answer, "|");
    if (parts.size() == 2) return CCPoint((float)atoi(parts[0].c_str()), (float)atoi(parts[1].c_str()));
    return flipped ? CCPoint(90.f, 100.f) : CCPoint(60.f, 100.f);
}

}  // namespace

// Where a unit's figures stand and the order they draw in belong to the
// unit (static: they need no unit); the troop is their one user.
CCPoint CLegion::CalcPos(int godType, int roleId, int soldierType, int index, bool flipped) {
    CC_UNUSED_PARAM(soldierType);
    if (godType != 0) return godOffset(flipped, roleId);
    static const int kFlippedRow[3] = {1, 0, 2};
    const int q = index / 3, col = index % 3;
    const int row = flipped ? (q >= 0 && q <= 2 ? kFlippedRow[q] : q) : q;
    const float x = 50.f + 50.f * row + col * (flipped ? -5.f : 5.f) - 8.f;
    const bool raised = (row == 0 && flipped) || (row == 1 && !flipped);
    const float y = 25.f * col + (raised ? 85.f : 70.f) - 15.f;
    return CCPoint(x, y);
}

void LegionTroop::setup(CCNode* node, ISoldierEventDelegate* delegate, CCObject* target, SEL_CallFunc actionDone) {
    m_pNode = node;
    m_pDelegate = delegate;
    m_pTarget = target;
    m_actionDone = actionDone;
}

void LegionTroop::populate(int n, bool flipped, const FigureLook& look) {
    for (int index = (int)m_figures.size(); index < n; ++index) {
        const CCPoint position = CLegion::CalcPos(look.godType, look.roleId, look.soldierType, index, flipped);
        CSoldier* soldier = CSoldier::createWithPos(position, look.roleId, look.soldierType, look.rank, look.godType,
                                                    flipped, m_pDelegate);
        if (!soldier) return;
        soldier->SetExtActionCallBack(m_pTarget, m_actionDone);
        m_pNode->addChild(soldier);
        m_figures.push_back(soldier);
        CCSprite* shadow = CCSprite::create(kShadow);
        if (!shadow) continue;
        shadow->setPosition(CCPoint(position.x + kShadowDx, position.y + kShadowDy));
        m_pNode->addChild(shadow, kShadowZOrder);
        soldier->setShadow(shadow);
    }
}

void LegionTroop::flip(bool flipped) {
    if (flipped == m_bFlipped) return;
    m_bFlipped = flipped;
    for (CSoldier* soldier : m_figures) soldier->setFlipX(flipped);
    CLegion::sortSoldiersByWhy(m_figures, flipped);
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
    const std::vector<CSoldier*> figures = m_figures;
    m_figures.clear();
    for (CSoldier* soldier : figures) soldier->removeFromParentAndCleanup(true);
}

bool LegionTroop::regrow(int change, int full, int most, const FigureLook& look) {
    if (full <= 0) return false;
    const int count = (int)m_figures.size();
    const int figures = std::min(ccTruncateToInt(count + (double)most * std::min(change, full) / full + 0.5), most);
    if (figures < 1 || figures == count) return false;
    populate(figures, m_bFlipped, look);
    CLegion::sortSoldiersByWhy(m_figures, m_bFlipped);
    return true;
}

int LegionTroop::fallingAt(int health, int full, int most) const {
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

void CLegion::sortSoldiersByWhy(const std::vector<CSoldier*>& soldiers, bool flag) {
    std::vector<CSoldier*> order = soldiers;
    std::stable_sort(order.begin(), order.end(), SoldierOrder(flag));
    int z = kFirstFigureZOrder;
    for (CSoldier* soldier : order) {
        if (soldier->getParent())
            soldier->getParent()->reorderChild(soldier, z);
        else
            soldier->setZOrder(z);
        ++z;
    }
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
