#pragma once
// The dialogue screen of the battle panel: a scripted line of a record with
// the speaker's picture and name on the side the line names, and a bobbing
// arrow; the battle waits until the player taps the screen.
//
// Ownership: create() is autoreleased; the battle panel retains it. The
// widgets belong to the panel's layout. The tap calls back the target it
// was given (the playback), which must outlive the screen. Main thread only.

#include "CCGeometry.h"
#include "CCObject.h"
#include "data/battle/BattleReport.h"

namespace cocos2d {
namespace extension {
class UIImageView;
class UIWidget;
}  // namespace extension
}  // namespace cocos2d

class BattleDialogue : public cocos2d::CCObject {
public:
    // Binds and sizes the screen ("dialog_screen_img", hidden until a line)
    // and its parts to the window; a tap then calls done on target.
    static BattleDialogue* create(cocos2d::extension::UIWidget* root, const char* layout, cocos2d::CCObject* target,
                                  cocos2d::SEL_CallFunc done);
    // Shows the line: false (logged) when the layout has no screen to tap.
    bool show(const STalks& line);
    // The tap: hides the shown line and calls back; nothing without one.
    void onTouch(cocos2d::CCObject* sender);
    bool isShown() const { return m_bShown; }

private:
    BattleDialogue(cocos2d::extension::UIWidget* root, const char* layout, cocos2d::CCObject* target,
                   cocos2d::SEL_CallFunc done);
    void bind(const cocos2d::CCSize& window);
    template <class T>
    T* widget(const char* name);

    cocos2d::extension::UIWidget* m_pRoot;
    const char* m_layout;
    cocos2d::CCObject* m_pTarget;
    cocos2d::SEL_CallFunc m_done;
    cocos2d::extension::UIImageView* m_pScreen = nullptr;
    bool m_bShown = false;
};
