#pragma once
// The skill cut-in of the battle screen: before a left unit's special
// skill a black band crosses the screen with a flash, the skill's name on
// its plate and three pictures of the unit's role, and the record waits.
//
// | step                  | when            | what happens                          |
// |-----------------------|-----------------|---------------------------------------|
// | startFor answers true | before a record | show: the record waits (not played)   |
// | resetBand             | 1.1 s later     | the band hides, pictures reset        |
// | onOver                | 0.1 s after     | the call back: the record plays       |
// cancel (a replay, a skip, the screen hiding) in between stops the band
// and drops the call back.
//
// Ownership: create() is autoreleased; the battle panel retains it. The
// widgets belong to the panel's layout; the flash animation is retained.
// The band's actions retain the cut-in while they run. Main thread only.

#include <string>

#include "CCObject.h"
#include "data/battle/BattleReport.h"

namespace cocos2d {
class CCAnimation;
namespace extension {
class UIImageView;
class UIWidget;
}  // namespace extension
}  // namespace cocos2d

class CLegion;

class SkillCutIn : public cocos2d::CCObject {
public:
    // Binds the band ("black_img") and the name label of the layout and
    // builds the flash animation. Each cut-in's end calls done on target
    // (the playback), which must outlive the cut-in's use.
    static SkillCutIn* create(cocos2d::extension::UIWidget* root, const char* layout, cocos2d::CCObject* target,
                              cocos2d::SEL_CallFunc done);
    ~SkillCutIn() override;

    // Starts the cut-in of a record when it has one: effects on, a band, a
    // left actor that is visible, whose skill has a screen effect and whose
    // role has a picture.
    bool startFor(const SSingleAtkInfo& record, CLegion* actor);
    // The band with the flash, the skill's name and the role's picture
    // (image) coming in from the actor's side; the call back when it is over.
    void show(const std::string& image, const std::string& name, bool left);
    // The band hidden, its name plate and pictures back where a cut-in
    // starts from.
    void resetBand();
    // The cut-in is over: the call back, once.
    void onOver();
    // Drops a cut-in whose record has not played yet.
    void cancel();
    bool isPending() const { return m_bPending; }

private:
    SkillCutIn(cocos2d::extension::UIWidget* root, const char* layout, cocos2d::CCObject* target,
               cocos2d::SEL_CallFunc done);
    cocos2d::extension::UIWidget* widget(const char* name);
    void bindBand();
    void buildFlashAnimation();

    cocos2d::extension::UIWidget* m_pRoot;
    const char* m_layout;
    cocos2d::extension::UIImageView* m_pBlack = nullptr;
    cocos2d::CCAnimation* m_pFlashAnimation = nullptr;  // retained
    bool m_bPending = false;
    cocos2d::CCObject* m_pTarget;
    cocos2d::SEL_CallFunc m_done;
};
