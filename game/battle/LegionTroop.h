#pragma once
// A battle unit's soldier figures: five (one for a god unit) in rows with
// their shadows, drawn back to front, facing the enemy; figures fall as the
// unit's health goes and come back with a heal.
//
// Where a figure stands and the order figures draw in are the unit's own
// (CLegion::CalcPos, CLegion::sortSoldiersByWhy); the troop places and
// orders its figures by them.
//
// Ownership: the figures and shadows are children of the unit's effect
// node and are not retained here; a figure leaves the troop when it dies.
// The unit hears its figures (delegate and action call back) and outlives
// them. Main thread only.

#include <vector>

#include "CCGeometry.h"
#include "CCObject.h"

namespace cocos2d {
class CCNode;
}

class CSoldier;
class ISoldierEventDelegate;

// What a figure is drawn as.
struct FigureLook {
    int godType;
    int roleId;
    int soldierType;
    int rank;
};

class LegionTroop {
public:
    explicit LegionTroop(bool flipped) : m_bFlipped(flipped) {}
    // The node the figures stand in and who hears them.
    void setup(cocos2d::CCNode* node, ISoldierEventDelegate* delegate, cocos2d::CCObject* target,
               cocos2d::SEL_CallFunc actionDone);
    // Adds figures until there are n.
    void populate(int n, bool flipped, const FigureLook& look);
    // Turns every figure to face the other way, and draws them again in order.
    void flip(bool flipped);
    bool isFlipped() const { return m_bFlipped; }
    const std::vector<CSoldier*>& figures() const { return m_figures; }
    // A figure died: it leaves the troop. True when none is left.
    bool remove(CSoldier* figure);
    void setUnitTime(float unitTime);
    // Removes every figure from the node.
    void dispose();
    // A heal brings figures back in proportion to the healed share of full
    // health (most figures at most): true when it did.
    bool regrow(int change, int full, int most, const FigureLook& look);
    // How many of the figures fall at a health: one figure stands for each
    // full share; a share of 0 (a full health below the figure count) is
    // measured as a fraction, and the last figure stands while health is left.
    int fallingAt(int health, int full, int most) const;

private:
    std::vector<CSoldier*> m_figures;  // living, not retained
    bool m_bFlipped;
    cocos2d::CCNode* m_pNode = nullptr;
    ISoldierEventDelegate* m_pDelegate = nullptr;
    cocos2d::CCObject* m_pTarget = nullptr;
    cocos2d::SEL_CallFunc m_actionDone = nullptr;
};

// The figures' action code of a skill the unit plays: skills 1, 3 and 5
// have animations of their own, every other skill plays the attack.
int figureActionOfSkill(int skill);
