#pragma once
// The unit tip of the battle panel: while a grid square is pressed, a tip
// with the name, type, level, skill, health and power of the unit standing
// there (none for an empty, dead, hidden or faded square, or in a guide
// battle), kept up to date while it is open.
//
// Ownership: create() is autoreleased; the battle panel retains it. The
// tip widget is a child of the panel's root; the field and the playback
// are borrowed from the panel. Main thread only.

#include "CCObject.h"

namespace cocos2d {
namespace extension {
class UIWidget;
}
}  // namespace cocos2d

class BattleField;
class BattlePlayback;
class HeroTip;

class FieldTip : public cocos2d::CCObject {
public:
    // Tips open on root.
    static FieldTip* create(cocos2d::extension::UIWidget* root, const BattleField* field,
                            const BattlePlayback* playback);
    // Takes the touches of the grid's squares (tags 2000 + slot on the
    // left, 2100 + slot on the right): a press opens, a release or a cancel
    // closes the tip.
    void setupGridClickEvent(cocos2d::extension::UIWidget* grid);
    void setGuide(bool guide) { m_bGuide = guide; }
    void onPushGrid(cocos2d::CCObject* sender);
    void onReleaseGrid(cocos2d::CCObject* sender);
    // The open tip (null otherwise).
    HeroTip* openTip();
    // A unit's numbers changed: the open tip of that unit follows.
    void healthChanged(int health, bool left, int unitId, int slot);
    void powerChanged(int power, bool left, int unitId, int slot);

private:
    FieldTip(cocos2d::extension::UIWidget* root, const BattleField* field, const BattlePlayback* playback);

    cocos2d::extension::UIWidget* m_pRoot;
    const BattleField* m_pField;
    const BattlePlayback* m_pPlayback;
    bool m_bGuide = false;
};
