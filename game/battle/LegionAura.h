#pragma once
// The effects that stay on a battle unit: the anger glow under and over its
// figures while its skill is ready, and the shield a skill puts on it.
//
// Ownership: the effects are children of the unit's effect node and are
// retained here; dispose() removes and releases them, the destructor only
// releases what is left. Main thread only.

namespace cocos2d {
class CCNode;
}

class CSkillEffect;

class LegionAura {
public:
    ~LegionAura();
    // Where the effects go (the unit's effect node).
    void setNode(cocos2d::CCNode* node) { m_pNode = node; }
    // The glow (once), shown or hidden.
    void putOnAnger(bool visible);
    void setAngerVisible(bool visible);
    void endAnger();
    // A shield, unless the unit glows or is shielded already (a second one
    // would be held and never let go).
    void addShield();
    void removeShield();
    // Re-times the glow to a new unit time.
    void setUnitTime(float unitTime);
    void dispose();
    CSkillEffect* angerBottom() const { return m_pAngerBottom; }
    CSkillEffect* shield() const { return m_pShield; }

private:
    CSkillEffect* newEffect(const char* name, int zOrder);
    static void release(CSkillEffect*& effect);

    cocos2d::CCNode* m_pNode = nullptr;
    CSkillEffect* m_pAngerBottom = nullptr;  // retained
    CSkillEffect* m_pAngerTop = nullptr;     // retained
    CSkillEffect* m_pShield = nullptr;       // retained
};
