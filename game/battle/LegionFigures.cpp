// The unit's soldier figures: where each stands in the effect node, how
// they are made (with their shadows), the order they draw in and how they
// turn. The troop (LegionTroop) keeps the living ones.
#include <algorithm>
#include <cstdlib>

#include "CCSprite.h"
#include "battle/Legion.h"
#include "core/script/ScriptCall.h"
#include "core/util/StringUtil.h"

using namespace cocos2d;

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

void CLegion::InitSoldiers(int rank, bool flipped) {
    m_nRank = rank;
    populateSoldiers(GetMaxNuByType(m_nGodType, m_nSoldierType), flipped);
    sortSoldiersByWhy(m_troop.figures(), flipped);
}

void CLegion::populateSoldiers(int n, bool flipped) {
    for (int index = (int)m_troop.figures().size(); index < n; ++index) {
        const CCPoint position = CalcPos(m_nGodType, m_nRoleId, m_nSoldierType, index, flipped);
        CSoldier* soldier =
            CSoldier::createWithPos(position, m_nRoleId, m_nSoldierType, m_nRank, m_nGodType, flipped, this);
        if (!soldier) return;
        soldier->SetExtActionCallBack(this, callfunc_selector(CLegion::onCheckActionCompleted));
        m_pEffectNode->addChild(soldier);
        m_troop.add(soldier);
        CCSprite* shadow = CCSprite::create(kShadow);
        if (!shadow) continue;
        shadow->setPosition(CCPoint(position.x + kShadowDx, position.y + kShadowDy));
        m_pEffectNode->addChild(shadow, kShadowZOrder);
        soldier->setShadow(shadow);
    }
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

void CLegion::flipSoldiers(bool flipped) {
    if (m_troop.flip(flipped)) sortSoldiersByWhy(m_troop.figures(), flipped);
}
