#pragma once
// The unit tip: the small card the battle panel shows while the player
// presses a unit's grid square. It shows the unit's icon and frame, name
// in its quality colour, level, soldier-type icon, skill name, health
// (current/full, with a bar) and power (current/400, with a bar). While it
// is open the battle panel forwards the unit's health and power changes
// (match tells whether a change is this card's).
//
// The card is built from "panel/battle_tips_panel.json" as a widget of
// this class. A hero card the player owns gives the icon, frame, name and
// colour; else a monster of that id; else the layout's texts stay.
//
// Ownership: createTip answers the widget with its creation reference; the
// battle panel adds it to its root (widget z-order 2000, tag 31000), which
// takes that reference over, and removes it. Main thread only.

#include <string>

#include "ccTypes.h"
#include "widgets/UIPanel.h"

namespace cocos2d {
namespace extension {
class UIImageView;
class UILabel;
class UILoadingBar;
}  // namespace extension
}  // namespace cocos2d

class CUIEffect;

class HeroTip : public cocos2d::extension::UIPanel {
public:
    static const char* const kLayout;  // "panel/battle_tips_panel.json"
    static const int kMaxPower = 400;

    // The empty card the layout builder makes; null when init fails.
    static HeroTip* create();
    // The card of a unit, built from the layout; null when the layout
    // cannot be built.
    static HeroTip* createTip(bool side, int id, int soldierType, int soldierLevel, int skill, int fullHealth,
                              int level, int reportSlot);

    // Binds the layout's widgets by name (null when missing or of another
    // class) and adds the hidden "yellow_light" effect on the icon frame.
    void initFields();
    void updateTipFixed(int id, int soldierType, int soldierLevel, int skill, int level);
    // A null frame keeps the layout's frame picture. The soldier title and
    // the quality are not shown.
    void setInfo(const char* icon, const char* frame, const char* name, const cocos2d::ccColor3B& colour,
                 const char* soldierTitle, const char* skillName, int level, int quality);
    // "health/full" and the bar at the clamped share; animate runs the bar
    // there in 0.3 s.
    void updateHealth(int health, bool animate);
    // "power/400" and the bar likewise.
    void updatePower(int power, bool animate);
    bool match(bool side, int id, int reportSlot) const {
        return side == m_bSide && id == m_nId && reportSlot == m_nReportSlot;
    }

    int getFullHealth() const { return m_nFullHealth; }

private:
    HeroTip() = default;

    bool m_bSide = true;
    int m_nId = -1;
    int m_nFullHealth = 1;
    int m_nReportSlot = -1;
    cocos2d::extension::UILabel* m_pHealthText = nullptr;
    cocos2d::extension::UILabel* m_pPowerText = nullptr;
    cocos2d::extension::UILoadingBar* m_pHealthBar = nullptr;
    cocos2d::extension::UILoadingBar* m_pPowerBar = nullptr;
    cocos2d::extension::UIImageView* m_pIcon = nullptr;
    cocos2d::extension::UIImageView* m_pFrame = nullptr;
    cocos2d::extension::UILabel* m_pName = nullptr;
    cocos2d::extension::UILabel* m_pSkillName = nullptr;
    cocos2d::extension::UILabel* m_pLevel = nullptr;
    CUIEffect* m_pLight = nullptr;  // a child of the frame's node
};

// The whole percentage of value over full, value clamped to 0..full; 0
// for a full of 0 or less.
int tipBarPercent(int value, int full);
