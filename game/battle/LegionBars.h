#pragma once
// A battle unit's health and power bars: two backgrounds on the unit's
// background, each with its bar, filled from the unit's side, fading in and
// out with the unit.
//
// Ownership: the widgets are children of the unit's background; the bars
// only point at them until dispose() removes them. Main thread only.

namespace cocos2d {
namespace extension {
class UIImageView;
class UILoadingBar;
}  // namespace extension
}  // namespace cocos2d

class LegionBars {
public:
    // The two backgrounds on the unit's background (hidden): left of its
    // middle for a home unit, right of it for the other side.
    void attach(cocos2d::extension::UIImageView* background, bool home);
    // The bars in them, empty (only when both backgrounds exist).
    void create(bool home);
    // Runs the bars to the health share of full (empty without full
    // health; its picture by the share) and the power share of powerFull.
    void update(int health, int full, int power, int powerFull);
    void setVisible(bool visible);
    // Removes the bars and their backgrounds.
    void dispose();
    cocos2d::extension::UILoadingBar* health() const { return m_pHealth; }
    cocos2d::extension::UILoadingBar* power() const { return m_pPower; }

private:
    cocos2d::extension::UIImageView* m_pHealthBg = nullptr;
    cocos2d::extension::UIImageView* m_pPowerBg = nullptr;
    cocos2d::extension::UILoadingBar* m_pHealth = nullptr;
    cocos2d::extension::UILoadingBar* m_pPower = nullptr;
};
