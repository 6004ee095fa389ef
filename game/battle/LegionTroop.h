#pragma once
// A battle unit's living soldier figures, in creation order, and the way
// they face: the troop mirrors them, tells how many fall as the unit's
// health goes and how many a heal brings back. The unit makes, places and
// orders its figures (CLegion::populateSoldiers, CalcPos,
// sortSoldiersByWhy) and hands each new one to the troop.
//
// Ownership: the figures and shadows are children of the unit's effect
// node and are not retained here; a figure leaves the troop when it dies.
// Main thread only.

#include <vector>

class CSoldier;

class LegionTroop {
public:
    explicit LegionTroop(bool flipped) : m_bFlipped(flipped) {}
    // A new figure joins the troop (after the others).
    void add(CSoldier* figure) { m_figures.push_back(figure); }
    // Turns every figure to face the other way: true when it changed
    // anything (then the figures want their draw order again).
    bool flip(bool flipped);
    bool isFlipped() const { return m_bFlipped; }
    const std::vector<CSoldier*>& figures() const { return m_figures; }
    // A figure died: it leaves the troop. True when none is left.
    bool remove(CSoldier* figure);
    void setUnitTime(float unitTime);
    // Removes every figure from its parent.
    void dispose();
    // How many figures there are after a heal of change: the figures come
    // back in proportion to the healed share of full health, most figures
    // at most; 0 when the heal brings none back.
    int regrownCount(int change, int full, int most) const;
    // How many of the figures fall at a health: one figure stands for each
    // full share; a share of 0 (a full health below the figure count) is
    // measured as a fraction, and the last figure stands while health is left.
    int fallingAt(int health, int full, int most) const;

private:
    std::vector<CSoldier*> m_figures;  // living, not retained
    bool m_bFlipped;
};

// The figures' action code of a skill the unit plays: skills 1, 3 and 5
// have animations of their own, every other skill plays the attack.
int figureActionOfSkill(int skill);
